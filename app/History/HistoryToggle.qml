import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A compact two-state button of the history's bars: the selection colour while checked.
Controls.Button {
    id: toggle

    checkable: true
    font.pixelSize: 12
    leftPadding: 9
    rightPadding: 9
    topPadding: 4
    bottomPadding: 4

    contentItem: Text {
        text: toggle.text
        font: toggle.font
        color: toggle.checked ? Look.brushes.SelectedTextBrush : Look.brushes.ItemBrush
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: toggle.checked ? Look.brushes.SelectedBrush : toggle.hovered ? Look.brushes.SeparatorBrush : Look.brushes.HoverBrush
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
