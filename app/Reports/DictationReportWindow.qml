import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The report on one recent dictation: paging, listening, what was recognised and translated
// beside the expected texts, the problem, the status and the send button, dimmed under the
// consent banner while report consent is off. Everything shown is plain text.
Rectangle {
    id: surface
    objectName: "Surface"

    property var texts: ({})
    property bool consent: true
    property bool dictationShown: false
    property bool translationShown: false
    property bool groupEnabled: true
    property bool previousEnabled: false
    property bool nextEnabled: false
    property bool playEnabled: false
    property bool sendEnabled: false
    property bool playing: false
    property string status: ""
    property string recognizedText: ""
    property string recognizedExpectedText: ""
    property string translatedText: ""
    property string translatedExpectedText: ""
    property string emailText: ""
    property string problemText: ""

    signal previousClicked()
    signal nextClicked()
    signal playClicked()
    signal sendClicked()
    signal consentClicked()

    color: Look.brushes.ContentBrush

    component Label: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Look.brushes.ItemBrush
    }
    component Box: TextArea {
        Layout.fillWidth: true
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        color: Look.brushes.ItemBrush
        background: Rectangle {
            radius: 8
            color: Look.brushes.CardBrush
            border.color: Look.brushes.SeparatorBrush
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10

        Rectangle {
            objectName: "ConsentBanner"
            Layout.fillWidth: true
            visible: !surface.consent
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
                Label { text: surface.texts.consentBanner || "" }
                Button {
                    objectName: "dictationReport.consent"
                    text: surface.texts.consentAction || ""
                    onClicked: surface.consentClicked()
                }
            }
        }

        Controls.ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            enabled: surface.consent
            opacity: surface.consent ? 1 : 0.6

            ColumnLayout {
                width: parent.width
                spacing: 12

                RowLayout {
                    spacing: 10
                    Button {
                        objectName: "bugReport.previous"
                        enabled: surface.previousEnabled
                        text: surface.texts.previous || ""
                        onClicked: surface.previousClicked()
                    }
                    Button {
                        objectName: "bugReport.next"
                        enabled: surface.nextEnabled
                        text: surface.texts.next || ""
                        onClicked: surface.nextClicked()
                    }
                    Button {
                        objectName: "bugReport.play"
                        enabled: surface.playEnabled
                        text: (surface.playing ? surface.texts.pause : surface.texts.play) || ""
                        onClicked: surface.playClicked()
                    }
                }
                ColumnLayout {
                    objectName: "DictationGroup"
                    Layout.fillWidth: true
                    visible: surface.dictationShown
                    enabled: surface.groupEnabled
                    spacing: 6
                    Label { text: surface.texts.recognized || "" }
                    Box {
                        objectName: "bugReport.recognized"
                        readOnly: true
                        text: surface.recognizedText
                    }
                    Label { text: surface.texts.recognizedExpected || "" }
                    Box {
                        objectName: "bugReport.recognizedExpected"
                        enabled: surface.consent
                        text: surface.recognizedExpectedText
                        onTextChanged: surface.recognizedExpectedText = text
                    }
                    ColumnLayout {
                        objectName: "TranslationGroup"
                        Layout.fillWidth: true
                        visible: surface.translationShown
                        spacing: 6
                        Label { text: surface.texts.translated || "" }
                        Box {
                            objectName: "bugReport.translated"
                            readOnly: true
                            text: surface.translatedText
                        }
                        Label { text: surface.texts.translatedExpected || "" }
                        Box {
                            objectName: "bugReport.translatedExpected"
                            enabled: surface.consent
                            text: surface.translatedExpectedText
                            onTextChanged: surface.translatedExpectedText = text
                        }
                    }
                    Label { text: surface.texts.email || "" }
                    Box {
                        objectName: "bugReport.email"
                        enabled: surface.consent
                        wrapMode: TextEdit.NoWrap
                        text: surface.emailText
                        onTextChanged: surface.emailText = text
                    }
                }
                Label { text: surface.texts.problem || "" }
                Box {
                    objectName: "bugReport.problem"
                    Layout.minimumHeight: 90
                    enabled: surface.consent
                    text: surface.problemText
                    onTextChanged: surface.problemText = text
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Look.brushes.HintBrush
                    text: surface.texts.privacy || ""
                }
                Text {
                    objectName: "bugReport.status"
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Look.brushes.HintBrush
                    text: surface.status
                }
                Button {
                    objectName: "bugReport.send"
                    Layout.alignment: Qt.AlignRight
                    enabled: surface.sendEnabled
                    text: surface.texts.send || ""
                    onClicked: surface.sendClicked()
                }
            }
        }
    }
}
