import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The wizard's account page: the brand, the headline, the e-mail form with the Google button in
// its slot, the row shown while an entry waits, and the entry's result.
Column {
    id: page
    property alias headline: headlineText.text
    property alias emailLabel: emailLabelText.text
    property alias passwordLabel: passwordLabelText.text
    property alias revealText: reveal.text
    property alias signInText: signIn.text
    property alias orText: orLabel.text
    property alias cancelText: cancel.text
    property alias waitingText: waiting.text
    property alias stem: mark.stem
    property alias drawingHeight: mark.drawingHeight
    property alias leaves: mark.leaves
    // What the window decides: the form's availability and the waiting row.
    property bool inputsEnabled: true
    property bool waitingShown: false
    property bool cancelShown: false
    readonly property alias googleSlot: slot
    signal submitted(string email, string password)
    signal cancelClicked()

    // The page's blocks keep to a column 440 wide in the middle.
    readonly property real inner: Math.min(440, width)

    spacing: 8
    leftPadding: (width - inner) / 2

    function submit() {
        page.submitted(email.text, password.text)
    }
    // Enter submits, except in the e-mail field before a password is typed.
    function enterIn(field) {
        if (!page.inputsEnabled) return
        if (field === email && password.text === "") password.forceActiveFocus()
        else page.submit()
    }

    component Field: TextField {
        width: parent.width
        height: 38
        font.pixelSize: 14
        verticalAlignment: TextInput.AlignVCenter
        color: Kit.brush("ItemBrush")
        placeholderTextColor: Kit.brush("HintBrush")
        background: Rectangle {
            radius: 6
            color: Kit.brush("ContentBrush")
            border.width: 1
            border.color: parent.activeFocus ? Kit.brush("PanelBorderBrush") : Kit.brush("SeparatorBrush")
        }
        signal entered()
        Keys.onReturnPressed: (event) => { event.accepted = true; entered() }
        Keys.onEnterPressed: (event) => { event.accepted = true; entered() }
    }

    Item {
        width: page.inner
        height: brand.height
        Row {
            id: brand
            objectName: "AccountBrand"
            spacing: 8
            anchors.horizontalCenter: parent.horizontalCenter
            BrandMark {
                id: mark
                objectName: "AccountMark"
                height: 32
                anchors.verticalCenter: parent.verticalCenter
            }
            WordMark {
                size: 24
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    Text {
        textFormat: Text.PlainText
        id: headlineText
        objectName: "Headline"
        width: page.inner
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 20
        font.weight: 600
        color: Kit.brush("TitleBrush")
    }
    Card {
        objectName: "AccountForm"
        width: page.inner
        compact: true
        Column {
            width: parent.width
            spacing: 6
            Column {
                objectName: "Inputs"
                width: parent.width
                spacing: 6
                enabled: page.inputsEnabled
                Column {
                    width: parent.width
                    spacing: 3
                    Footnote { id: emailLabelText; width: parent.width }
                    Field {
                        id: email
                        objectName: "Email"
                        Accessible.name: emailLabelText.text
                        onEntered: page.enterIn(email)
                        // The page is made before the wizard takes it in: the focus waits for the window.
                        onWindowChanged: (shownIn) => { if (shownIn) forceActiveFocus() }
                    }
                }
                Column {
                    width: parent.width
                    spacing: 3
                    Footnote { id: passwordLabelText; width: parent.width }
                    Field {
                        id: password
                        objectName: "Password"
                        Accessible.name: passwordLabelText.text
                        onEntered: page.enterIn(password)
                        echoMode: reveal.checked ? TextInput.Normal : TextInput.Password
                        passwordCharacter: "•"
                        rightPadding: reveal.width + 6
                        // Shows the typed password as text while it is on, so the user can check it.
                        Controls.AbstractButton {
                            id: reveal
                            objectName: "revealPasswordButton"
                            anchors.right: parent.right
                            width: 34
                            height: parent.height
                            checkable: true
                            focusPolicy: Qt.NoFocus
                            Accessible.name: text
                            background: null
                            // An eye: a pill outline with the pupil in its middle.
                            contentItem: Item {
                                readonly property color ink: Kit.brush(reveal.checked ? "ItemBrush" : "HintBrush")
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 18
                                    height: 10
                                    radius: 5
                                    color: "transparent"
                                    border.width: 1.5
                                    border.color: parent.ink
                                }
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: 5
                                    height: 5
                                    radius: 2.5
                                    color: parent.ink
                                }
                            }
                        }
                    }
                }
                Accent {
                    id: signIn
                    objectName: "SignIn"
                    width: parent.width
                    height: 38
                    onClicked: page.submit()
                }
            }
            RowLayout {
                objectName: "Divider"
                width: parent.width
                spacing: 12
                Rectangle { Layout.fillWidth: true; height: 1; color: Kit.brush("SeparatorBrush") }
                Footnote { id: orLabel; wrapMode: Text.NoWrap }
                Rectangle { Layout.fillWidth: true; height: 1; color: Kit.brush("SeparatorBrush") }
            }
            Item {
                id: slot
                objectName: "GoogleSlot"
                width: parent.width
                height: childrenRect.height
            }
        }
    }
    RowLayout {
        objectName: "Waiting"
        width: page.inner
        visible: page.waitingShown
        spacing: 12
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 5
            Footnote {
                id: waiting
                objectName: "WaitingText"
                width: parent.width
            }
            ProgressBar {
                width: parent.width
                height: 4
                indeterminate: true
            }
        }
        Button {
            id: cancel
            objectName: "GoogleCancel"
            visible: page.cancelShown
            Layout.alignment: Qt.AlignVCenter
            onClicked: page.cancelClicked()
        }
    }
    EntryResult {
        objectName: "EntryResult"
        width: page.inner
    }
}
