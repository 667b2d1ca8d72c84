import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The summary question: a headline, the countdown with its stop button, the speakers block (hidden
// until the shell shows it), the preset, language and detail choices, and Decline beside Start.
// Enter starts. The C++ window fills the lists and texts and hears every press.
Rectangle {
    id: root
    objectName: "Root"

    property string headline
    property string presetLabel
    property string languageLabel
    property string detailLabel
    property string declineText
    property string startText
    property string stopText
    property string teaser
    // One entry per detail level: its "level", its "text" and whether it is "checked".
    property var details: []

    signal declineClicked()
    signal startClicked()
    signal stopClicked()
    signal speakersClicked()

    implicitWidth: 320
    implicitHeight: content.implicitHeight + 32
    gradient: Look.brushes.PanelBrush

    // The keys reach the root before any field has been clicked into.
    focus: true
    Keys.onReturnPressed: root.startClicked()
    Keys.onEnterPressed: root.startClicked()

    component Small: Button {
        leftPadding: 8
        rightPadding: 8
        topPadding: 2
        bottomPadding: 2
        font.pixelSize: 11
    }
    component Label: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        font.pixelSize: 12
        wrapMode: Text.Wrap
        color: Look.brushes.ShortcutBrush
    }

    ColumnLayout {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        Text {
            textFormat: Text.PlainText
            objectName: "Headline"
            Layout.fillWidth: true
            text: root.headline
            font.pixelSize: 15
            font.weight: 600
            wrapMode: Text.Wrap
            color: Look.brushes.ItemBrush
        }
        RowLayout {
            Layout.fillWidth: true
            // A stopped countdown leaves no empty row under the headline.
            visible: countdown.text.length > 0
            Label {
                id: countdown
                objectName: "Countdown"
                Layout.alignment: Qt.AlignVCenter
            }
            Small {
                objectName: "StopCountdown"
                text: root.stopText
                onClicked: root.stopClicked()
            }
        }
        ColumnLayout {
            objectName: "SpeakersBlock"
            Layout.fillWidth: true
            visible: false
            spacing: 6
            Text {
                textFormat: Text.PlainText
                objectName: "SpeakersTeaser"
                Layout.fillWidth: true
                text: root.teaser
                font.pixelSize: 11
                wrapMode: Text.Wrap
                color: Look.brushes.HintBrush
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    objectName: "SpeakersState"
                    Layout.alignment: Qt.AlignVCenter
                }
                Small {
                    objectName: "SpeakersAction"
                    onClicked: root.speakersClicked()
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "PresetLabel"
                text: root.presetLabel
            }
            ComboBox {
                objectName: "Presets"
                Layout.fillWidth: true
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "LanguageLabel"
                text: root.languageLabel
            }
            ComboBox {
                objectName: "Languages"
                Layout.fillWidth: true
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                objectName: "DetailLabel"
                text: root.detailLabel
            }
            // The levels wrap onto a second line where their names are long.
            Flow {
                objectName: "DetailLevels"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: root.details
                    RadioButton {
                        objectName: "Detail"
                        required property var modelData
                        readonly property string level: modelData.level
                        text: modelData.text
                        checked: modelData.checked
                        font.pixelSize: 12
                    }
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "Decline"
                text: root.declineText
                onClicked: root.declineClicked()
            }
            Button {
                objectName: "Start"
                text: root.startText
                onClicked: root.startClicked()
            }
        }
    }
}
