import QtQuick
import Pelkovox.Look

// The usage-consent answers: decline, then accept as the default; the login window reads them
// the other way round.
Row {
    id: answers
    property bool acceptFirst: false
    property alias declineText: decline.text
    property alias acceptText: accept.text
    signal answered(bool accepted)

    spacing: 8
    layoutDirection: acceptFirst ? Qt.RightToLeft : Qt.LeftToRight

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
