import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The HUD demonstration: the controls of one appearance choice above the live draft's chips and
// the animated HUD preview, which the C++ demonstration puts into the preview slot.
Column {
    id: demo
    objectName: "HudDemonstration"

    // "liveDictation", "hud", "indicators", "hudWidth" or "preview".
    property string visual
    property string label
    // [{value, label}] and the chosen value.
    property var choices: []
    property string selected
    property string toggleText
    property bool toggleChecked: false
    property real sliderValue: 400
    property string counterText: "400"
    property bool chipsShown: false
    readonly property Item previewSlot: preview

    signal chosen(string value)
    signal toggled(bool checked)
    signal widthMoved(real value)

    width: parent ? parent.width : 560
    spacing: 12

    Column {
        objectName: "LabelledControl"
        width: parent.width
        spacing: 6

        Text {
            textFormat: Text.PlainText
            visible: demo.label !== ""
            text: demo.label
            font.pixelSize: 12
            color: Look.brushes.HintBrush
        }
        Row {
            visible: demo.visual !== "hudWidth"
            spacing: 12

            Segments {
                objectName: "Choices"
                choices: demo.choices
                selected: demo.selected
                onChosen: value => demo.chosen(value)
            }
            ToggleButton {
                objectName: "TranslatedToggle"
                anchors.verticalCenter: parent.verticalCenter
                visible: demo.visual === "preview"
                text: demo.toggleText
                checked: demo.toggleChecked
                onClicked: demo.toggled(checked)
            }
        }
        Row {
            visible: demo.visual === "hudWidth"
            spacing: 8

            Slider {
                objectName: "WidthSlider"
                width: 260
                from: 320
                to: 560
                value: demo.sliderValue
                onMoved: demo.widthMoved(value)
            }
            Text {
                textFormat: Text.PlainText
                objectName: "WidthCounter"
                width: 44
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: Text.AlignHCenter
                text: demo.counterText
                font.pixelSize: 13
                color: Look.brushes.ItemBrush
            }
        }
    }

    Column {
        width: parent.width
        spacing: 4

        // The live draft's chips row goes here.
        Item {
            objectName: "ChipsRow"
            visible: demo.chipsShown
            width: parent.width
            height: 32
        }
        Item {
            id: preview
            objectName: "PreviewSlot"
            width: parent.width
            height: 96
        }
    }
}
