import QtQuick
import QtQuick.Controls.Basic as Controls

// A drop-down list in the program's look: a faint accent field with a thin separator-coloured edge,
// its text and arrow in one light colour.
Controls.ComboBox {
    id: combo

    readonly property color textColor: Look.brushes.ItemBrush

    font.pixelSize: Look.fontSizes.ItemSize

    // The control's own right padding already keeps the arrow's room.
    contentItem: Text {
        leftPadding: 10
        text: combo.displayText
        font: combo.font
        color: combo.textColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    // Two strokes rather than a painted path: plain rectangles draw in every window, a canvas
    // only once it has had its paint.
    indicator: Item {
        objectName: "Arrow"
        readonly property color color: combo.textColor
        x: combo.mirrored ? combo.padding : combo.width - width - combo.padding
        y: combo.topPadding + (combo.availableHeight - height) / 2
        implicitWidth: 28
        implicitHeight: 12

        Repeater {
            model: [45, -45]
            Rectangle {
                required property int index
                required property int modelData
                // Each stroke is one arm of a 10 by 5 chevron, turned about its own centre.
                width: 7.5
                height: 1.5
                x: parent.width / 2 - 2.5 + index * 5 - width / 2
                y: parent.height / 2 - height / 2
                rotation: modelData
                antialiasing: true
                color: parent.color
            }
        }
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
