import QtQuick
import Pelkovox.Look

// The usage-consent answers: decline, then accept as the default.
Row {
    id: answers
    property alias declineText: decline.text
    property alias acceptText: accept.text
    signal answered(bool accepted)

    spacing: 8

    Button {
        id: decline
        objectName: "Decline"
        anchors.verticalCenter: parent.verticalCenter
        onClicked: answers.answered(false)
    }
    Accent {
        id: accept
        objectName: "Accept"
        onClicked: answers.answered(true)
    }
}
