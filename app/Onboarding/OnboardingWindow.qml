import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The first-run wizard's frame: the header with the brand, the progress bars and the language
// menu; the scrolling body with one step's blocks; the footer with Next or the consent answers.
Rectangle {
    id: surface
    objectName: "Surface"

    // The window carries this look while the step is "account": tighter paddings.
    property bool account: false
    signal nextClicked()

    width: 680
    height: 600
    color: Kit.brush("ContentBrush")

    // Return presses the screen's default button, unless the focused control takes the key
    // itself: the account form submits and the practice field breaks its line.
    Keys.onReturnPressed: pressDefault()
    Keys.onEnterPressed: pressDefault()

    function pressDefault() {
        if (nextButton.visible) {
            if (nextButton.enabled) surface.nextClicked()
            return
        }
        for (let i = 0; i < consentActions.children.length; ++i) {
            const answers = consentActions.children[i]
            if (answers.pressDefault) answers.pressDefault()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "Header"
            Layout.fillWidth: true
            implicitHeight: headerGrid.implicitHeight + (surface.account ? 12 : 24)
            color: Kit.brush("TitleBarBrush")

            RowLayout {
                id: headerGrid
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: surface.account ? 6 : 12
                anchors.bottomMargin: surface.account ? 6 : 12
                spacing: 0

                Item {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: brandSlot.implicitHeight
                    Row {
                        id: brandSlot
                        objectName: "BrandSlot"
                        spacing: 8
                        anchors.verticalCenter: parent.verticalCenter
                        BrandMark {
                            objectName: "Mark"
                            height: 28
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        WordMark {
                            size: 18
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
                StepDots {
                    objectName: "DotsSlot"
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.alignment: Qt.AlignVCenter
                }
                Item {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: languageSlot.implicitHeight
                    LanguageButton {
                        id: languageSlot
                        objectName: "LanguageSlot"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }

        Controls.ScrollView {
            id: stepScroll
            objectName: "StepScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            leftPadding: 24
            rightPadding: 24
            topPadding: surface.account ? 7 : 12
            bottomPadding: surface.account ? 3 : 6
            Controls.ScrollBar.horizontal.policy: Controls.ScrollBar.AlwaysOff

            Column {
                objectName: "Body"
                width: stepScroll.availableWidth
                spacing: 14
            }
        }

        RowLayout {
            objectName: "Footer"
            Layout.alignment: Qt.AlignRight
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: surface.account ? 2 : 6
            Layout.bottomMargin: surface.account ? 8 : 18
            spacing: 8

            Accent {
                id: nextButton
                objectName: "NextButton"
                onClicked: surface.nextClicked()
            }
            Row {
                id: consentActions
                objectName: "ConsentActions"
                visible: false
                spacing: 8
            }
        }
    }
}
