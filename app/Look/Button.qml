import QtQuick
import QtQuick.Controls.Basic as Controls

// A push button in the program's look: a faint accent back that lights up under the pointer. With
// an icon (one of the project's SVG files) it draws the icon instead of its text: the glyphs such
// buttons would need are missing from common fonts. The text then stays the accessible name.
Controls.Button {
    id: button

    // Resolved by the window that sets it (Qt.resolvedUrl), so that it names that module's icons.
    property url iconSource
    readonly property bool hasIcon: button.iconSource.toString() !== ""

    padding: 0
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: Look.fontSizes.ItemSize

    contentItem: Item {
        implicitWidth: button.hasIcon ? 16 : label.implicitWidth
        implicitHeight: Math.max(label.implicitHeight, button.hasIcon ? 16 : 0)

        Text {
            id: label
            anchors.fill: parent
            visible: !button.hasIcon
            text: button.text
            font: button.font
            color: !button.enabled ? Look.brushes.DisabledBrush
                 : button.hovered ? Look.brushes.TitleBrush
                 : Look.brushes.ItemBrush
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        Image {
            objectName: "Icon"
            anchors.centerIn: parent
            visible: button.hasIcon
            source: button.iconSource
            sourceSize: Qt.size(16, 16)
            opacity: button.enabled ? 1 : 0.4
        }
    }
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: button.hovered && button.enabled ? Look.brushes.SeparatorBrush : Look.brushes.HoverBrush
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
