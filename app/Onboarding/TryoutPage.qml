import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The try-out page: the model's download and preparation rows, the dictation keys, the practice
// field, where to find recording, and the dictation's state while the user speaks.
Column {
    id: page
    property alias title: stepTitle.title
    property alias downloadTitle: download.title
    property alias prepareTitle: prepare.title
    property alias retryText: downloadRetry.text
    property alias waitingText: waiting.text
    property alias placeholder: practice.placeholderText
    property alias changeHint: changeHintText.text
    property alias recordingHint: recordingHintText.text
    // The key-cap pieces of each line.
    property var keyLines: []
    // The key-cap pieces of each hint; a hint without a combination is plain text.
    property var hints: []
    readonly property alias downloadBar: download
    readonly property alias prepareBar: prepare
    signal downloadRetryClicked()
    signal prepareRetryClicked()

    spacing: 9

    component Note: Text {
        textFormat: Text.PlainText
        visible: false
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Kit.brush("DangerBrush")
    }
    component Retry: Button {
        visible: false
    }

    StepTitle {
        id: stepTitle
        width: page.width
    }
    Card {
        width: page.width
        compact: true
        Column {
            width: parent.width
            spacing: 4
            TryoutBar { id: download; objectName: "DownloadBar"; width: parent.width }
            Note { objectName: "DownloadFailure"; width: parent.width }
            Retry {
                id: downloadRetry
                objectName: "DownloadRetry"
                onClicked: page.downloadRetryClicked()
            }
            TryoutBar { id: prepare; objectName: "PrepareBar"; width: parent.width }
            Note { objectName: "PrepareFailure"; width: parent.width }
            Retry {
                objectName: "PrepareRetry"
                text: downloadRetry.text
                onClicked: page.prepareRetryClicked()
            }
            Footnote { id: waiting; objectName: "WaitForModel"; width: parent.width }
        }
    }
    Card {
        width: page.width
        compact: true
        Column {
            id: keyLinesColumn
            objectName: "KeyLines"
            width: parent.width
            spacing: 4
            Repeater {
                model: page.keyLines
                KeyCapRichText {
                    required property var modelData
                    width: keyLinesColumn.width
                    pieces: modelData
                    fontSize: 13
                    foreground: Kit.brush("ItemBrush")
                }
            }
        }
    }
    TextArea {
        id: practice
        objectName: "PracticeField"
        width: page.width
        height: 52
        enabled: false
        wrapMode: TextEdit.Wrap
        font.pixelSize: 14
        color: Kit.brush("ItemBrush")
        placeholderTextColor: Kit.brush("HintBrush")
        background: Rectangle {
            radius: 6
            color: Kit.brush("ContentBrush")
            border.width: 1
            border.color: practice.activeFocus ? Kit.brush("PanelBorderBrush") : Kit.brush("SeparatorBrush")
        }
    }
    Column {
        width: page.width
        spacing: 4
        Footnote { id: changeHintText; width: parent.width }
        Column {
            id: hintsColumn
            objectName: "RecordingHints"
            width: parent.width
            spacing: 4
            topPadding: 4
            visible: page.hints.length > 0
            Repeater {
                model: page.hints
                KeyCapRichText {
                    required property var modelData
                    width: hintsColumn.width
                    pieces: modelData
                    fontSize: 13
                    foreground: Kit.brush("ItemBrush")
                }
            }
            Footnote { id: recordingHintText; width: parent.width }
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "StatusLine"
        width: page.width
        visible: text !== ""
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Kit.brush("HintBrush")
    }
}
