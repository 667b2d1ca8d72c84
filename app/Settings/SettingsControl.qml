import QtQuick
import Pelkovox.Look

// The control of a row: a key-combination recorder, a read-only value, or a number slider.
Loader {
    id: holder

    property var block
    property Item view

    sourceComponent: block.kind === "recorder" ? recorder : block.kind === "number" ? number : shown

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
                onMoved: holder.view.controller.numberMoved(holder.block.key, value, holder.block.decimals)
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
