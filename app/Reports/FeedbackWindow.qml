import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A free-text report to the maker: a prompt, the text, the status and the send button, dimmed
// under the consent banner while report consent is off.
Rectangle {
    id: surface
    objectName: "Surface"

    property var texts: ({})
    property bool consent: true
    property bool sending: false
    property string text: ""
    property string status: ""

    signal edited(string text)
    signal sendClicked()
    signal consentClicked()

    function caretToEnd() {
        box.forceActiveFocus()
        box.cursorPosition = box.length
    }

    color: Look.brushes.ContentBrush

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
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: Look.brushes.ItemBrush
                    text: surface.texts.consentBanner || ""
                }
                Button {
                    objectName: "feedback.consent"
                    text: surface.texts.consentAction || ""
                    onClicked: surface.consentClicked()
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12
            enabled: surface.consent
            opacity: surface.consent ? 1 : 0.6

            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: Look.brushes.ItemBrush
                text: surface.texts.prompt || ""
            }
            TextArea {
                id: box
                objectName: "feedback.text"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 90
                wrapMode: TextEdit.Wrap
                readOnly: surface.sending
                color: Look.brushes.ItemBrush
                text: surface.text
                background: Rectangle {
                    radius: 8
                    color: Look.brushes.CardBrush
                    border.color: Look.brushes.SeparatorBrush
                }
                onTextChanged: if (text !== surface.text) surface.edited(text)
            }
            Text {
                objectName: "feedback.status"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Look.brushes.HintBrush
                text: surface.status
            }
            Button {
                objectName: "feedback.send"
                Layout.alignment: Qt.AlignRight
                enabled: !surface.sending
                text: surface.texts.send || ""
                onClicked: surface.sendClicked()
            }
        }
    }
}
