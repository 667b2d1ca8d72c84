import QtQuick
import Pelkovox.Look

// A segmented choice: one two-state button per item ({"id", "label"}), the selected one checked. A click
// marks its segment, then reports it.
Row {
    id: segments
    property var items: []
    property string selected: ""
    signal chosen(string id)

    function mark(id) { segments.selected = id }

    spacing: 4

    Repeater {
        model: segments.items
        ToggleButton {
            required property var modelData
            objectName: "Segment." + modelData.id
            checked: modelData.id === segments.selected
            text: modelData.label
            font.pixelSize: 12
            leftPadding: 14
            rightPadding: 14
            topPadding: 4
            bottomPadding: 4
            onClicked: {
                segments.mark(modelData.id)
                segments.chosen(modelData.id)
            }
        }
    }
}
