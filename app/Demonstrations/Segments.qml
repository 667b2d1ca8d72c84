import QtQuick
import Pelkovox.Look

// A segmented choice: one two-state button per item ({"id", "label"}), the selected one checked. A click
// marks its segment, then reports it.
Row {
    id: segments
    property var items: []
    property string selected: ""
    signal chosen(string id)

    // Every segment is checked exactly when its id is the given one; a click on a checked toggle
    // would otherwise have turned it off. The selected id stays the lesson's to bind.
    function mark(id) {
        for (let i = 0; i < toggles.count; ++i) {
            const toggle = toggles.itemAt(i)
            if (toggle) toggle.checked = toggle.modelData.id === id
        }
    }

    // A value the lesson changed for another reason (a reset, a preset) is shown too.
    onSelectedChanged: mark(selected)

    spacing: 4

    Repeater {
        id: toggles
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
