import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The translation target's drop-down with its readiness: a check or a blinking dot beside it, or
// a status row with its download button under it. The C++ controls fill the list and hear the
// choices; the popover and the settings window both show it.
ColumnLayout {
    id: root
    objectName: "TargetPickerPanel"

    property var targetItems: []
    property int targetIndex: 0
    // "ready", "downloading" or "" (no indicator).
    property string indicatorKind
    property string indicatorText
    property string statusText
    property string statusAction

    signal targetActivated(int index)
    signal statusActionClicked()

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }

    spacing: 6
    RowLayout {
        spacing: 8
        ComboBox {
            objectName: "TargetPicker"
            Layout.minimumWidth: 160
            model: root.targetItems
            currentIndex: root.targetIndex
            onActivated: (index) => {
                root.targetActivated(index);
                currentIndex = Qt.binding(() => root.targetIndex);
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "ReadyCheck"
            visible: root.indicatorKind === "ready"
            Layout.alignment: Qt.AlignVCenter
            text: "✓"
            font.pixelSize: 15
            font.weight: 700
            color: "#FF32CD32"
            Accessible.name: root.indicatorText
            Controls.ToolTip.text: root.indicatorText
            Controls.ToolTip.visible: readyHover.hovered && root.indicatorText !== ""
            HoverHandler { id: readyHover }
        }
        Rectangle {
            id: dot
            objectName: "DownloadingDot"
            visible: root.indicatorKind === "downloading"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 8
            implicitHeight: 8
            radius: 4
            color: "#FF808080"
            Accessible.name: root.indicatorText
            Controls.ToolTip.text: root.indicatorText
            Controls.ToolTip.visible: dotHover.hovered && root.indicatorText !== ""
            HoverHandler { id: dotHover }
            Timer {
                interval: 700
                repeat: true
                running: dot.visible
                onRunningChanged: if (!running) dot.opacity = 1
                onTriggered: dot.opacity = dot.opacity === 1 ? 0.35 : 1
            }
        }
    }
    ColumnLayout {
        visible: root.statusText !== ""
        Layout.fillWidth: true
        spacing: 4
        Text {
            textFormat: Text.PlainText
            objectName: "TargetStatus"
            Layout.fillWidth: true
            text: root.statusText
            font.pixelSize: 12
            color: root.brush("CaptionBrush")
            wrapMode: Text.Wrap
        }
        Controls.Button {
            objectName: "TargetStatusAction"
            visible: root.statusAction !== ""
            font.pixelSize: 12
            leftPadding: 8
            rightPadding: 8
            topPadding: 3
            bottomPadding: 3
            contentItem: Text {
                text: root.statusAction
                font.pixelSize: 12
                color: root.brush("CaptionBrush")
            }
            background: Rectangle {
                radius: Look.radii.RowRadius
                color: root.brush("HoverBrush")
            }
            onClicked: root.statusActionClicked()
        }
    }
}
