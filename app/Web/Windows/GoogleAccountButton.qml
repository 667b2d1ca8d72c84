import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The Google account button: the main button with its mark and label, a cancel button and a
// status line while an attempt runs. The wide shape is the main button alone, filling the width.
ColumnLayout {
    id: control
    objectName: "GoogleAccountButton"

    property string label
    property string accessibleName
    property bool mainEnabled: true
    property bool wide: false
    property real wideHeight: 38
    property string cancelText
    property bool working: false
    property string status
    property bool statusShown: false

    signal mainClicked()
    signal cancelClicked()

    spacing: 8

    // Our own simple mark: a "G" in a ring.
    component Mark: Rectangle {
        implicitWidth: 16
        implicitHeight: 16
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: Look.brushes.ItemBrush
        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: "G"
            font.pixelSize: 10
            font.weight: 700
            color: Look.brushes.ItemBrush
        }
    }

    RowLayout {
        spacing: 8
        Layout.fillWidth: control.wide

        Button {
            id: main
            objectName: "Main"
            text: control.label
            enabled: control.mainEnabled
            Accessible.name: control.accessibleName
            Layout.fillWidth: control.wide
            Layout.preferredHeight: control.wide ? control.wideHeight : implicitHeight
            onClicked: control.mainClicked()
            contentItem: Item {
                implicitWidth: row.implicitWidth
                implicitHeight: row.implicitHeight
                Row {
                    id: row
                    spacing: 7
                    anchors.centerIn: control.wide ? parent : undefined
                    Mark { anchors.verticalCenter: parent.verticalCenter }
                    TextBlock {
                        anchors.verticalCenter: parent.verticalCenter
                        text: main.text
                        color: main.enabled ? Look.brushes.ItemBrush : Look.brushes.DisabledBrush
                    }
                }
            }
        }
        Button {
            objectName: "Cancel"
            text: control.cancelText
            visible: control.working && !control.wide
            onClicked: control.cancelClicked()
        }
    }
    TextBlock {
        objectName: "Status"
        Layout.maximumWidth: 350
        wrapMode: Text.Wrap
        visible: control.statusShown && !control.wide
        text: control.status
    }
}
