import QtQuick
import Pelkovox.Look

// The control of a row: a key-combination recorder, a read-only value, a number slider, a
// drop-down list, an on/off switch, a button, a check box, controls side by side or a control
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
        case "button": return button;
        case "check": return check;
        case "group": return group;
        case "hosted": return hosted;
        default: return shown;
        }
    }

    Component {
        id: choice
        ComboBox {
            objectName: "Choice"
            width: Math.max(holder.block.minimumWidth, implicitWidth)
            model: holder.block.items
            currentIndex: holder.block.selected
            onActivated: index => holder.view.controller.act(holder.block.action, index)
        }
    }

    Component {
        id: toggle
        ToggleSwitch {
            objectName: "Switch"
            checked: holder.block.on
            enabled: holder.block.enabled
            Accessible.name: holder.block.name
            onToggled: holder.view.controller.act(holder.block.action, checked)
        }
    }

    Component {
        id: button
        Button {
            objectName: "Button"
            text: holder.block.text
            onClicked: holder.view.controller.act(holder.block.action, true)
        }
    }

    Component {
        id: check
        CheckBox {
            objectName: "Check"
            text: holder.block.text
            checked: holder.block.on
            onToggled: holder.view.controller.act(holder.block.action, checked)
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
            objectName: "Shown"
            text: holder.block.text === undefined ? "" : holder.block.text
            font.pixelSize: 14
            color: holder.view.brush("ShortcutBrush")
        }
    }

    Component {
        id: number
        Row {
            objectName: "Number_" + holder.block.key
            spacing: 10
            Slider {
                id: slider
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
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(70, implicitWidth)
                horizontalAlignment: Text.AlignRight
                text: slider.value.toLocaleString(Qt.locale(), "f", holder.block.decimals) + " " + holder.block.unit
                font.pixelSize: 14
                color: holder.view.brush("ShortcutBrush")
            }
        }
    }
}
