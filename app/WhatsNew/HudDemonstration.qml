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
    // [{text, confirmed}], the chips' colour and whether their text is dark.
    property var chips: []
    property bool chipsShown: false
    property color chipColor: "#BF000000"
    property bool darkChipText: false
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
            ChoiceButton {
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

        Rectangle {
            objectName: "ChipsRow"
            visible: demo.chipsShown
            width: parent.width
            height: 32
            color: "transparent"
            clip: true

            Row {
                anchors.centerIn: parent
                spacing: 6

                Repeater {
                    model: demo.chips

                    Rectangle {
                        required property var modelData
                        height: 24
                        width: word.implicitWidth + 16
                        radius: 6
                        color: demo.chipColor

                        Text {
                            id: word
                            anchors.centerIn: parent
                            text: modelData.text
                            font.pixelSize: 13
                            color: demo.darkChipText ? "#D9000000" : "#FFFFFFFF"
                            opacity: modelData.confirmed ? 1 : 0.55
                        }
                    }
                }
            }
        }
        Item {
            id: preview
            objectName: "PreviewSlot"
            width: parent.width
            height: 96
        }
    }
}
