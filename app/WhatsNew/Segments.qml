import QtQuick
import Pelkovox.Look

// A segmented choice: one two-state button per (value, label), side by side, the selected one checked
// and filled with the selection colour.
Row {
    id: segments

    // [{value, label}]
    property var choices: []
    property string selected

    signal chosen(string value)

    spacing: 4

    Repeater {
        model: segments.choices

        ToggleButton {
            required property var modelData
            objectName: "Segment_" + modelData.value
            text: modelData.label
            checked: modelData.value === segments.selected
            onClicked: {
                checked = Qt.binding(() => modelData.value === segments.selected)
                segments.chosen(modelData.value)
            }
        }
    }
}
