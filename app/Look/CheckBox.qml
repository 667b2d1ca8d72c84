import QtQuick
import QtQuick.Controls.Basic as Controls

// A check box in the program's look: its box takes the look's check box colours by state; a part
// the look names no colour for keeps the control's own (the checked box's stroke is its fill).
Controls.CheckBox {
    id: box

    // "Unchecked", "Checked" or "Indeterminate", then "PointerOver", "Pressed" or "Disabled".
    readonly property string lookState: (checkState === Qt.Checked ? "Checked"
                                         : checkState === Qt.PartiallyChecked ? "Indeterminate" : "Unchecked")
                                        + (!enabled ? "Disabled" : pressed ? "Pressed" : hovered ? "PointerOver" : "")

    function partColor(part, fallback) {
        const found = Look.colors["CheckBoxCheck" + part + lookState];
        return found === undefined ? fallback : found;
    }

    font.pixelSize: Look.fontSizes.ItemSize

    indicator: Rectangle {
        objectName: "CheckBox"
        implicitWidth: 20
        implicitHeight: 20
        x: box.leftPadding
        y: box.topPadding + (box.availableHeight - height) / 2
        radius: 4
        color: box.partColor("BackgroundFill", Look.transparent)
        border.width: 1
        border.color: box.partColor("BackgroundStroke", color)

        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            visible: box.checkState !== Qt.Unchecked
            text: box.checkState === Qt.PartiallyChecked ? "–" : "✓"
            font.pixelSize: 14
            color: box.partColor("GlyphForeground", Look.brushes.ItemBrush)
        }
    }
    contentItem: Text {
        leftPadding: box.indicator.width + box.spacing
        text: box.text
        font: box.font
        color: Look.brushes.ItemBrush
        verticalAlignment: Text.AlignVCenter
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
