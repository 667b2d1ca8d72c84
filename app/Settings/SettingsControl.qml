import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The control of a row: a key-combination recorder, a read-only value, a number slider, a
// drop-down list, an on/off switch, a button, a check box, a text box, controls side by side or a control
// drawn by another module. A control that acts tells the window its action id.
Loader {
    id: holder

    property var block
    property Item view

    sourceComponent: {
        switch (block.kind) {
        case "recorder": return recorder;
        case "number": return number;
        case "choice": return choice;
        case "switch": return toggle;
        case "swatches": return swatches;
        case "removeButton": return removeButton;
        case "colourChoice": return colourChoice;
        case "recognitionRow": return recognitionRow;
        case "button": return button;
        case "check": return check;
        case "field": return field;
        case "group": return group;
        case "hosted": return hosted;
        default: return shown;
        }
    }

    Component {
        id: choice
        ComboBox {
            objectName: "Choice"
            // Names a list the window updates in place.
            property string tag: holder.block.tag === undefined ? "" : holder.block.tag
            width: Math.max(holder.block.minimumWidth, implicitWidth)
            model: holder.block.items
            currentIndex: holder.block.selected
            enabled: holder.view.flagged(holder.block.enabledBy, true)
            onActivated: index => holder.view.controller.act(holder.block.action, index)
        }
    }

    Component {
        id: toggle
        ToggleSwitch {
            objectName: "Switch"
            checked: holder.block.on
            enabled: holder.view.flagged(holder.block.enabledBy, holder.block.enabled)
            Accessible.name: holder.block.name
            onToggled: holder.view.controller.act(holder.block.action, checked)
        }
    }

    Component {
        id: button
        Button {
            objectName: "Button"
            text: holder.block.text
            iconSource: holder.block.icon === undefined ? "" : Qt.resolvedUrl("icons/" + holder.block.icon + ".svg")
            enabled: holder.view.flagged(holder.block.enabledBy, holder.block.enabled !== false)
            Accessible.name: holder.block.name === undefined ? text : holder.block.name
            Controls.ToolTip.visible: hasIcon && hovered
            Controls.ToolTip.text: Accessible.name
            onClicked: holder.view.controller.act(holder.block.action, true)
        }
    }

    Component {
        id: swatches
        Row {
            objectName: "Swatches"
            spacing: 6
            Repeater {
                model: holder.block.items
                Rectangle {
                    required property var modelData
                    objectName: "Swatch_" + modelData.color
                    width: 24
                    height: 24
                    radius: 4
                    color: modelData.color
                    border.width: modelData.marked ? 2 : 1
                    border.color: holder.view.brush(modelData.marked ? "ItemBrush" : "SeparatorBrush")
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.color
                    TapHandler { onTapped: holder.view.controller.act(modelData.action, modelData.color) }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
    }

    Component {
        id: recognitionRow
        Row {
            objectName: "RecognitionRow"
            spacing: 8
            layoutDirection: Qt.RightToLeft
            Button {
                objectName: "RecognitionButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: holder.view.recognitionRow.buttonShown
                text: holder.view.recognitionRow.caption
                onClicked: holder.view.controller.act(holder.block.action, true)
            }
            Text {
                textFormat: Text.PlainText
                objectName: "RecognitionStatus"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(120, Math.min(320, implicitWidth))
                horizontalAlignment: Text.AlignRight
                text: holder.view.recognitionRow.status
                font.pixelSize: 13
                color: holder.view.brush("ShortcutBrush")
                wrapMode: Text.Wrap
            }
        }
    }

    Component {
        id: colourChoice
        Row {
            id: colours
            objectName: "ColourChoice"
            property string current: holder.block.current
            spacing: 6
            enabled: holder.view.flagged(holder.block.enabledBy, true)
            function choose(colour) {
                current = colour.toUpperCase();
                field.text = current;
                holder.view.controller.act(holder.block.action, current);
            }
            function commit() {
                const typed = field.text.trim();
                if (/^#[0-9a-fA-F]{6}$/.test(typed) && typed.toUpperCase() !== current.toUpperCase()) choose(typed);
                else field.text = current;
            }
            Repeater {
                model: holder.block.palette
                Rectangle {
                    required property string modelData
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    radius: 12
                    color: "transparent"
                    border.width: 1.5
                    border.color: modelData.toUpperCase() === colours.current.toUpperCase() ? holder.view.brush("ItemBrush") : "transparent"
                    Rectangle {
                        objectName: "Swatch_" + parent.modelData
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        radius: 9
                        color: parent.modelData
                        Accessible.role: Accessible.Button
                        Accessible.name: parent.modelData
                        TapHandler { onTapped: colours.choose(parent.parent.modelData) }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                    }
                }
            }
            TextField {
                id: field
                objectName: "ColourText"
                anchors.verticalCenter: parent.verticalCenter
                width: 92
                maximumLength: 7
                font.pixelSize: 13
                text: colours.current
                Accessible.name: holder.block.name
                onEditingFinished: colours.commit()
            }
        }
    }

    Component {
        id: removeButton
        Button {
            objectName: "RemoveButton"
            text: holder.block.name
            iconSource: Qt.resolvedUrl("icons/delete.svg")
            Controls.ToolTip.visible: hovered
            Controls.ToolTip.text: holder.block.name
            onClicked: holder.view.controller.act(holder.block.action, true)
        }
    }

    Component {
        id: check
        CheckBox {
            objectName: "Check"
            // Names a box the window sets in place.
            property string tag: holder.block.tag === undefined ? "" : holder.block.tag
            text: holder.block.text
            checked: holder.block.on
            enabled: holder.block.enabled !== false
            onToggled: holder.view.controller.act(holder.block.action, checked)
        }
    }

    Component {
        id: field
        TextField {
            objectName: "Field"
            // Never narrower than its placeholder: the hint is what says what the field takes.
            width: Math.max(holder.block.width, placeholderWidth)
            text: holder.block.text
            placeholderText: holder.block.placeholder
            enabled: holder.block.enabled !== false
            Accessible.name: holder.block.placeholder
            onTextEdited: holder.view.controller.act(holder.block.action, text)
        }
    }

    Component {
        id: group
        Row {
            objectName: "Group"
            spacing: 8
            Repeater {
                model: holder.block.items
                // A control cannot name its own type: the inner controls come from the file.
                Loader {
                    required property var modelData
                    anchors.verticalCenter: parent.verticalCenter
                    Component.onCompleted: setSource("SettingsControl.qml", { block: modelData, view: holder.view })
                }
            }
        }
    }

    Component {
        id: hosted
        Item {
            objectName: "Host_" + holder.block.name
            readonly property Item control: children.length > 0 ? children[0] : null
            implicitWidth: control ? control.implicitWidth : 0
            implicitHeight: control ? control.implicitHeight : 0
        }
    }

    Component {
        id: recorder
        ComboRecorderButton { role: holder.block.role; view: holder.view; enabled: holder.block.enabled !== false }
    }

    Component {
        id: shown
        Text {
            textFormat: Text.PlainText
            objectName: "Shown"
            // A value that may be long (a path) keeps to its width, cut with an ellipsis.
            width: holder.block.maximumWidth === undefined ? implicitWidth : Math.min(implicitWidth, holder.block.maximumWidth)
            elide: holder.block.maximumWidth === undefined ? Text.ElideNone : Text.ElideRight
            horizontalAlignment: holder.block.maximumWidth === undefined ? Text.AlignLeft : Text.AlignRight
            text: holder.block.text === undefined ? "" : holder.block.text
            font.pixelSize: holder.block.size === undefined ? 14 : holder.block.size
            color: holder.view.brush(holder.block.brush === undefined ? "ShortcutBrush" : holder.block.brush)
        }
    }

    Component {
        id: number
        Column {
            id: numberRow
            objectName: "Number_" + holder.block.key
            // The value text stands beside the slider, or under it when the block asks.
            readonly property bool below: holder.block.valueBelow === true
            readonly property string valueText: holder.block.joined === true
                  ? Math.round(slider.value * holder.block.scale).toLocaleString(Qt.locale(), "f", 0) + holder.block.unit
                  : slider.value.toLocaleString(Qt.locale(), "f", holder.block.decimals) + " " + holder.block.unit
            // The value text's size and brush, when the block gives them.
            readonly property int valueSize: holder.block.size === undefined ? 14 : holder.block.size
            readonly property color valueColor: holder.view.brush(holder.block.brush === undefined ? "ShortcutBrush" : holder.block.brush)
            spacing: 4
            enabled: holder.view.flagged(holder.block.enabledBy, true)
            Row {
                spacing: 10
                Slider {
                    id: slider
                    objectName: "NumberSlider"
                    width: 220
                    anchors.verticalCenter: parent.verticalCenter
                    from: holder.block.minimum
                    to: holder.block.maximum
                    stepSize: holder.block.step
                    snapMode: Slider.SnapAlways
                    value: holder.block.value
                    onMoved: holder.view.controller.act(holder.block.action, value)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "NumberValue"
                    visible: !numberRow.below
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(70, implicitWidth)
                    horizontalAlignment: Text.AlignRight
                    text: numberRow.valueText
                    font.pixelSize: numberRow.valueSize
                    color: numberRow.valueColor
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "NumberValueBelow"
                visible: numberRow.below
                text: numberRow.valueText
                font.pixelSize: numberRow.valueSize
                color: numberRow.valueColor
            }
        }
    }
}
