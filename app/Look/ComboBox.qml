import QtQuick
import QtQuick.Controls.Basic as Controls

// A drop-down list in the program's look: a faint accent field with a thin separator-coloured edge.
Controls.ComboBox {
    id: combo

    font.pixelSize: Look.fontSizes.ItemSize

    // The control's own right padding already keeps the arrow's room.
    contentItem: Text {
        leftPadding: 10
        text: combo.displayText
        font: combo.font
        color: Look.brushes.ItemBrush
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        implicitWidth: 140
        implicitHeight: 32
        radius: Look.radii.RowRadius
        color: Look.brushes.HoverBrush
        border.width: 1
        border.color: Look.brushes.SeparatorBrush
    }
    delegate: Controls.ItemDelegate {
        width: combo.width
        highlighted: combo.highlightedIndex === index
        contentItem: Text {
            text: combo.textRole ? (Array.isArray(combo.model) ? modelData[combo.textRole] : model[combo.textRole]) : modelData
            font: combo.font
            color: Look.brushes.ItemBrush
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
