import QtQuick
import QtQuick.Controls.Basic as Controls

// A push button in the program's look: a faint accent back that lights up under the pointer.
Controls.Button {
    id: button

    padding: 0
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: Look.fontSizes.ItemSize

    contentItem: Text {
        text: button.text
        font: button.font
        color: !button.enabled ? Look.brushes.DisabledBrush
             : button.hovered ? Look.brushes.TitleBrush
             : Look.brushes.ItemBrush
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: button.hovered && button.enabled ? Look.brushes.SeparatorBrush : Look.brushes.HoverBrush
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
