import QtQuick
import QtQuick.Controls.Basic as Controls

// A two-state button in the program's look: the chosen state is filled with the selection colour
// and white text; the other keeps the push button's faint back, which lights up under the pointer.
Controls.Button {
    id: toggle

    checkable: true
    padding: 0
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: Look.fontSizes.ItemSize

    contentItem: Text {
        text: toggle.text
        font: toggle.font
        color: !toggle.enabled ? Look.brushes.DisabledBrush
             : toggle.checked ? Look.brushes.SelectedTextBrush
             : Look.brushes.ItemBrush
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: toggle.checked ? Look.brushes.SelectedBrush
             : toggle.hovered && toggle.enabled ? Look.brushes.SeparatorBrush
             : Look.brushes.HoverBrush
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
