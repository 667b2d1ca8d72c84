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

    // The wizard's answers make accept the default button; the login window's have none.
    function pressDefault() {
        if (!acceptFirst) answered(true)
    }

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
