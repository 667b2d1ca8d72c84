import QtQuick
import Pelkovox.Look

// A checkable button of the demonstrations' controls: filled with the selection colour while checked.
Button {
    id: choice

    checkable: true
    background: Rectangle {
        radius: Look.radii.RowRadius
        color: choice.checked ? Look.brushes.SelectedBrush
             : choice.hovered ? Look.brushes.SeparatorBrush
             : Look.brushes.HoverBrush
    }
}
