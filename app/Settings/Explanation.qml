import QtQuick

// A collapsible explanation: its caption ("▸ How it works") opens and closes the lines under it.
Column {
    id: explanation
    objectName: "Explanation"

    property string caption
    property var lines: []
    property Item view
    property bool open: false
    spacing: 0

    Text {
        textFormat: Text.PlainText
        objectName: "ExplanationToggle"
        text: (explanation.open ? "▾ " : "▸ ") + explanation.caption
        font.pixelSize: 12
        color: explanation.view.brush("HintBrush")
        TapHandler { onTapped: explanation.open = !explanation.open }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }
    Column {
        visible: explanation.open
        topPadding: 2
        width: explanation.width
        spacing: 6
        Repeater {
            model: explanation.lines
            Text {
                objectName: "ExplanationLine"
                textFormat: Text.PlainText
                required property string modelData
                width: explanation.width
                text: modelData
                font.pixelSize: 12
                color: explanation.view.brush("HintBrush")
                wrapMode: Text.Wrap
            }
        }
    }
}
