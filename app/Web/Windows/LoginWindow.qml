import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// Signing in with e-mail and password (which also registers a new e-mail), the site's sign-up and
// forgotten-password pages, and the Google button's slot.
Rectangle {
    id: surface
    objectName: "Surface"

    property var texts: ({})
    property bool working: false
    property bool googleWorking: false
    property string trouble
    property bool troubleIsError: false
    readonly property alias googleSlot: slot

    signal enterClicked()
    signal signUpClicked()
    signal forgotClicked()

    width: 380
    implicitHeight: stack.implicitHeight + 40
    color: Look.brushes.ContentBrush

    component LinkButton: Text {
        textFormat: Text.PlainText
        signal clicked()
        font.pixelSize: 12
        color: Look.brushes.SelectedBrush
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: parent.clicked()
        }
    }

    ColumnLayout {
        id: stack
        x: 24
        y: 20
        width: surface.width - 48
        spacing: 12

        TextBlock {
            objectName: "Headline"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.weight: 600
            color: Look.brushes.HeadingBrush
            text: surface.texts.headline || ""
        }
        TextBlock { objectName: "EmailLabel"; text: surface.texts.email || "" }
        FieldBox { objectName: "Email"; Layout.fillWidth: true }
        TextBlock { objectName: "PasswordLabel"; text: surface.texts.password || "" }
        FieldBox { objectName: "Password"; secret: true; Layout.fillWidth: true }
        TextBlock {
            objectName: "Trouble"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 12
            visible: surface.trouble.length > 0
            color: surface.troubleIsError ? Look.brushes.DangerBrush : Look.brushes.CaptionBrush
            text: surface.trouble
        }
        RowLayout {
            spacing: 12
            LinkButton { objectName: "SignUp"; text: surface.texts.signUp || ""; onClicked: surface.signUpClicked() }
            LinkButton { objectName: "Forgot"; text: surface.texts.forgot || ""; onClicked: surface.forgotClicked() }
        }
        Button {
            objectName: "Enter"
            Layout.fillWidth: true
            enabled: !surface.working && !surface.googleWorking
            text: surface.texts.enter || ""
            onClicked: surface.enterClicked()
        }
        Item {
            id: slot
            objectName: "GoogleSlot"
            enabled: !surface.working
            Layout.fillWidth: true
            implicitHeight: childrenRect.height
        }
    }
}
