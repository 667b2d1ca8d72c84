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
            // The wide sign-in's style class; the normal shape has none.
            property string styleClass: control.wide ? "accountGoogle" : ""
            text: control.label
            enabled: control.mainEnabled
            Accessible.name: control.accessibleName
            Layout.fillWidth: control.wide
            Layout.preferredHeight: control.wide ? control.wideHeight : implicitHeight
            onClicked: control.mainClicked()
            background: Rectangle {
                radius: control.wide ? 6 : Look.radii.RowRadius
                color: main.hovered && main.enabled ? Look.brushes.SeparatorBrush
                     : control.wide ? Look.brushes.ContentBrush : Look.brushes.HoverBrush
                border.width: control.wide ? 1 : 0
                border.color: Look.brushes.SeparatorBrush
            }
            // Wide: three columns 16, the rest and 16, the mark in the first and the label centred
            // in the middle one; normal: the mark and the label side by side.
            contentItem: GridLayout {
                columns: 3
                columnSpacing: control.wide ? 0 : 7
                Mark { Layout.preferredWidth: 16; Layout.alignment: Qt.AlignVCenter }
                TextBlock {
                    objectName: "MainLabel"
                    Layout.fillWidth: control.wide
                    Layout.alignment: Qt.AlignVCenter
                    horizontalAlignment: control.wide ? Text.AlignHCenter : Text.AlignLeft
                    elide: Text.ElideRight
                    text: main.text
                    color: main.enabled ? Look.brushes.ItemBrush : Look.brushes.DisabledBrush
                }
                Item { visible: control.wide; Layout.preferredWidth: 16 }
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
