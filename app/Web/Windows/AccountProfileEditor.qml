import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// Changing the account's display name, or its password.
Rectangle {
    id: surface
    objectName: "Surface"

    property bool nameMode: true
    property var texts: ({})
    property bool saving: false
    property string failure

    signal saveClicked()
    signal cancelClicked()
    signal forgotClicked()

    width: 480
    implicitHeight: stack.implicitHeight + 48
    color: Look.brushes.ContentBrush

    ColumnLayout {
        id: stack
        x: 24
        y: 24
        width: surface.width - 48
        spacing: 12

        TextBlock {
            objectName: "Heading"
            kind: "title"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: surface.texts.heading || ""
        }
        ColumnLayout {
            objectName: "Fields"
            spacing: 8
            enabled: !surface.saving
            Layout.fillWidth: true

            TextBlock { visible: surface.nameMode; text: surface.texts.name || "" }
            FieldBox { objectName: "Name"; visible: surface.nameMode; Layout.fillWidth: true }
            TextBlock { visible: !surface.nameMode; text: surface.texts.current || "" }
            FieldBox { objectName: "Current"; secret: true; visible: !surface.nameMode; Layout.fillWidth: true }
            TextBlock { visible: !surface.nameMode; text: surface.texts.password || "" }
            FieldBox { objectName: "Password"; secret: true; visible: !surface.nameMode; Layout.fillWidth: true }
            TextBlock { visible: !surface.nameMode; text: surface.texts.confirmation || "" }
            FieldBox { objectName: "Confirmation"; secret: true; visible: !surface.nameMode; Layout.fillWidth: true }
            TextBlock {
                objectName: "Hint"
                kind: "caption"
                visible: !surface.nameMode
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: surface.texts.hint || ""
            }
            Button {
                objectName: "Forgot"
                visible: !surface.nameMode
                text: surface.texts.forgot || ""
                onClicked: surface.forgotClicked()
            }
        }
        TextBlock {
            objectName: "Failure"
            visible: surface.failure.length > 0
            color: Look.brushes.DangerBrush
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: surface.failure
        }
        RowLayout {
            spacing: 8
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "Cancel"
                text: surface.texts.cancel || ""
                onClicked: surface.cancelClicked()
            }
            Button {
                objectName: "Save"
                enabled: !surface.saving
                text: surface.saving ? (surface.texts.saving || "") : (surface.texts.save || "")
                onClicked: surface.saveClicked()
            }
        }
    }
}
