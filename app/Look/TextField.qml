import QtQuick
import QtQuick.Controls.Basic as Controls

// A one-line text box in the program's look: light text, caret and selection on a faint accent
// field whose thin edge lights up while it has the focus.
Controls.TextField {
    id: box

    // The width at which the placeholder shows whole.
    readonly property real placeholderWidth: Math.ceil(placeholderMetrics.advanceWidth) + leftPadding + rightPadding

    TextMetrics {
        id: placeholderMetrics
        font: box.font
        text: box.placeholderText
    }

    color: Look.brushes.ItemBrush
    placeholderTextColor: Look.brushes.HintBrush
    selectionColor: Look.brushes.SelectedBrush
    selectedTextColor: Look.brushes.SelectedTextBrush
    font.pixelSize: Look.fontSizes.ItemSize
    leftPadding: 8
    rightPadding: 8
    topPadding: 6
    bottomPadding: 6
    background: Rectangle {
        implicitWidth: 200
        radius: Look.radii.RowRadius
        color: Look.brushes.HoverBrush
        border.width: 1
        border.color: box.activeFocus ? Look.brushes.ItemBrush : Look.brushes.SeparatorBrush
    }
}
