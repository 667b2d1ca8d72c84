import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// One bug report: an invitation to sign in, the form with its questions, similar reports and
// screenshots, or the word that the report was accepted; dimmed under the consent banner while
// report consent is off.
Rectangle {
    id: surface
    objectName: "Surface"

    property var texts: ({})
    // "signedOut", "form" or "accepted".
    property string view: "form"
    property bool dimmed: false
    property string acceptedText: ""
    property bool acceptedNumber: false
    property var categories: []
    property int categoryIndex: 0
    property string contextLabel: ""
    property string problemLabel: ""
    property string expectedLabel: ""
    property string contextText: ""
    property string problemText: ""
    property string expectedText: ""
    property var similar: []
    property bool busy: false
    property bool sendable: false
    property string status: ""

    signal categoryChosen(int index)
    signal contextEdited(string text)
    signal problemEdited(string text)
    signal expectedEdited(string text)
    signal meTooClicked(real number)
    signal sendClicked()
    signal signInClicked()
    signal consentClicked()
    signal openReportsClicked()
    signal escapePressed()

    color: Look.brushes.ContentBrush
    focus: true
    Keys.onEscapePressed: surface.escapePressed()

    component Hint: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Look.brushes.HintBrush
    }
    component Line: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: Look.brushes.ItemBrush
    }
    component Heading: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 20
        font.weight: 600
        color: Look.brushes.HeadingBrush
    }
    component Question: ColumnLayout {
        id: question
        property string label: ""
        property string value: ""
        signal edited(string text)
        Layout.fillWidth: true
        spacing: 4
        Line { text: question.label }
        TextArea {
            Layout.fillWidth: true
            Layout.minimumHeight: 55
            Layout.maximumHeight: 160
            wrapMode: TextEdit.Wrap
            color: Look.brushes.ItemBrush
            Accessible.name: question.label
            text: question.value
            background: Rectangle {
                radius: 8
                color: Look.brushes.CardBrush
                border.color: Look.brushes.SeparatorBrush
            }
            onTextChanged: if (text !== question.value) question.edited(text)
        }
    }

    Controls.ScrollView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: footer.visible ? footer.top : parent.bottom
        anchors.margins: 24
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 12

            Rectangle {
                objectName: "ConsentBanner"
                Layout.fillWidth: true
                visible: surface.dimmed
                radius: 8
                color: "#22ffffff"
                border.color: "#554897e2"
                implicitHeight: bannerRow.implicitHeight + 20
                RowLayout {
                    id: bannerRow
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 12
                    Line { text: surface.texts.consentBanner || "" }
                    Button {
                        objectName: "bugReport.consent"
                        text: surface.texts.consentAction || ""
                        Accessible.name: text
                        onClicked: surface.consentClicked()
                    }
                }
            }

            ColumnLayout {
                objectName: "View"
                Layout.fillWidth: true
                spacing: 12
                enabled: !surface.dimmed
                opacity: surface.dimmed ? 0.6 : 1

                ColumnLayout {
                    objectName: "SignedOutView"
                    visible: surface.view === "signedOut"
                    Layout.fillWidth: true
                    spacing: 14
                    Heading { text: surface.texts.promoTitle || "" }
                    Line { text: surface.texts.promoBody || "" }
                    Button {
                        objectName: "bugReport.signIn"
                        text: surface.texts.signIn || ""
                        onClicked: surface.signInClicked()
                    }
                }

                ColumnLayout {
                    objectName: "AcceptedView"
                    visible: surface.view === "accepted"
                    Layout.fillWidth: true
                    spacing: 14
                    Heading { objectName: "AcceptedText"; text: surface.acceptedText }
                    Button {
                        objectName: "bugReport.openReports"
                        visible: surface.acceptedNumber
                        text: surface.texts.openReports || ""
                        onClicked: surface.openReportsClicked()
                    }
                }

                ColumnLayout {
                    objectName: "FormView"
                    visible: surface.view === "form"
                    Layout.fillWidth: true
                    spacing: 12

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        enabled: !surface.busy

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Line { text: surface.texts.category || "" }
                            ComboBox {
                                objectName: "bugReport.category"
                                Layout.fillWidth: true
                                Accessible.name: surface.texts.category || ""
                                model: surface.categories
                                currentIndex: surface.categoryIndex
                                onActivated: (index) => surface.categoryChosen(index)
                            }
                        }
                        Question {
                            objectName: "bugReport.context"
                            label: surface.contextLabel
                            value: surface.contextText
                            onEdited: (text) => surface.contextEdited(text)
                        }
                        Question {
                            objectName: "bugReport.problem"
                            label: surface.problemLabel
                            value: surface.problemText
                            onEdited: (text) => surface.problemEdited(text)
                        }
                        Question {
                            objectName: "bugReport.expected"
                            visible: surface.expectedLabel.length > 0
                            label: surface.expectedLabel
                            value: surface.expectedText
                            onEdited: (text) => surface.expectedEdited(text)
                        }
                        ColumnLayout {
                            objectName: "Similar"
                            Layout.fillWidth: true
                            visible: surface.similar.length > 0
                            spacing: 6
                            Line { text: surface.texts.related || "" }
                            Repeater {
                                model: surface.similar
                                delegate: RowLayout {
                                    required property var modelData
                                    Layout.fillWidth: true
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        Layout.rightMargin: 8
                                        spacing: 2
                                        Line { text: modelData.title }
                                        Hint { text: modelData.status }
                                    }
                                    Button {
                                        objectName: "bugReport.meToo." + modelData.number
                                        visible: modelData.meTooAllowed
                                        text: surface.texts.meToo || ""
                                        onClicked: surface.meTooClicked(modelData.number)
                                    }
                                }
                            }
                        }
                        ScreenshotPicker {
                            objectName: "ScreenshotPicker"
                        }
                    }

                    Hint { text: surface.texts.versions || "" }
                }
            }
        }
    }

    // The form's status and send button stay in sight below the scrolling questions, however long
    // they grow.
    RowLayout {
        id: footer
        visible: surface.view === "form"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: 20
        spacing: 12
        Hint {
            objectName: "Status"
            Layout.alignment: Qt.AlignVCenter
            text: surface.status
        }
        Button {
            objectName: "bugReport.send"
            enabled: surface.sendable && !surface.dimmed
            opacity: surface.dimmed ? 0.6 : 1
            text: surface.texts.send || ""
            onClicked: surface.sendClicked()
        }
    }
}
