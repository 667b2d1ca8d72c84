import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// One button of a section's tab strip: the chosen tab in the selection colour, the others faint.
Controls.Button {
    id: tab

    checkable: true
    font.pixelSize: 12
    leftPadding: 14
    rightPadding: 14
    topPadding: 4
    bottomPadding: 4

    contentItem: Text {
        text: tab.text
        font: tab.font
        color: tab.checked ? Look.brushes.SelectedTextBrush : Look.brushes.ItemBrush
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: tab.checked ? Look.brushes.SelectedBrush : tab.hovered ? Look.brushes.SeparatorBrush : Look.brushes.HoverBrush
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
