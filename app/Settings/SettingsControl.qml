import QtQuick
import Pelkovox.Look

// The control of a row: a key-combination recorder, a read-only value, a number slider, a
// drop-down list, an on/off switch or a button. A control that acts tells the window its action id.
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
        id: recorder
        ComboRecorderButton { role: holder.block.role; view: holder.view }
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
