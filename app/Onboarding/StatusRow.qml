import QtQuick

// A stroked 16-unit icon beside a wrapped text, as the permission row shows its state.
Row {
    id: row
    property string pathData: ""
    // A colour text, as the drawing takes it.
    property string iconColor: Kit.brush("HintBrush")
    property alias text: label.text
    property color textColor: Kit.brush("ItemBrush")

    spacing: 10

    Image {
        y: 1
        width: 18
        height: 18
        sourceSize: Qt.size(36, 36)
        source: "data:image/svg+xml;utf8," + encodeURIComponent(
            "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><path d='" + row.pathData
            + "' fill='none' stroke='" + Kit.svgColor(row.iconColor) + "' stroke-width='1.6' stroke-linecap='round' stroke-linejoin='round'/></svg>")
    }
    Text {
        textFormat: Text.PlainText
        id: label
        objectName: "StatusText"
        width: row.width - 28
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: row.textColor
    }
}
