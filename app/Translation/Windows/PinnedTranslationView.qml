import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The pinned translation: the own-language text at the top, the direction, the original and its
// translation with their speak and size buttons, the picked word, and the replace button with the
// status at the bottom. The C++ window fills the panes, keeps them quiet while it changes them
// itself, and hears every press, edit and selection.
Rectangle {
    id: root
    objectName: "Root"

    property var texts: ({})

    signal retryClicked()
    signal retranslateClicked()
    signal replaceClicked()
    signal speakClicked(string pane)
    signal sizeClicked(string pane, int direction)
    signal autoPronounceToggled(bool on)
    signal originalEdited()
    signal ownEdited()
    signal originalSelected()
    signal translationSelected()

    color: brush("ContentBrush")

    // A brush the look lacks is opaque grey.
    function brush(key) {
        const found = Look.brushes[key];
        return found === undefined ? "#FF808080" : found;
    }
    function text(key) { return root.texts[key] === undefined ? key : root.texts[key]; }

    component Glyph: PanelButton {
        font.pixelSize: 12
        back: root.brush("HoverBrush")
        fore: root.brush("CaptionBrush")
    }
    component Title: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        font.pixelSize: 12
        font.weight: 600
        color: root.brush("HeadingBrush")
    }
    component Box: TextArea {
        wrapMode: TextEdit.Wrap
        font.pixelSize: 14
        color: root.brush("ItemBrush")
        selectByMouse: true
        background: Rectangle { color: root.brush("HoverBrush"); radius: Look.radii.RowRadius }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 5

        Title { objectName: "OwnLanguageTitle"; text: root.text("hover.pinned.ownLanguageTitle") }
        Box {
            objectName: "OwnLanguage"
            Layout.fillWidth: true
            Layout.minimumHeight: 70
            onTextChanged: root.ownEdited()
        }
        Glyph {
            objectName: "RetranslateSpoken"
            text: "↻"
            tooltip: root.text("hover.pinned.retranslateSpokenTooltip")
            onClicked: root.retranslateClicked()
        }
        ProgressBar {
            objectName: "Progress"
            Layout.fillWidth: true
            implicitHeight: 3
            indeterminate: true
            visible: false
        }

        GridLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16
            columns: 1
            rowSpacing: 6

            RowLayout {
                spacing: 6
                ComboBox { objectName: "FromPicker"; font.pixelSize: 12; Layout.minimumWidth: 120 }
                Text { textFormat: Text.PlainText; text: "→"; color: root.brush("VersionBrush"); Layout.alignment: Qt.AlignVCenter }
                ComboBox { objectName: "ToPicker"; font.pixelSize: 12; Layout.minimumWidth: 120 }
                Item { Layout.fillWidth: true }
                Glyph {
                    objectName: "Retry"
                    text: "↻"
                    tooltip: root.text("hover.panel.refreshTooltip")
                    onClicked: root.retryClicked()
                }
            }
            RowLayout {
                spacing: 6
                Title { objectName: "OriginalTitle"; text: root.text("hover.pinned.originalTitle") }
                Glyph { objectName: "OriginalSpeak"; text: "🔊"; iconFile: "icons/speak.svg"; tooltip: root.text("hover.block.speakTooltip"); onClicked: root.speakClicked("original") }
                Glyph { objectName: "OriginalSmaller"; text: "A-"; font.pixelSize: 11; onClicked: root.sizeClicked("original", -1) }
                Glyph { objectName: "OriginalLarger"; text: "A+"; font.pixelSize: 13; onClicked: root.sizeClicked("original", 1) }
            }
            Box {
                objectName: "Original"
                Layout.fillWidth: true
                Layout.fillHeight: true
                onTextChanged: root.originalEdited()
                onSelectionStartChanged: root.originalSelected()
                onSelectionEndChanged: root.originalSelected()
            }
            RowLayout {
                spacing: 6
                Title { objectName: "TranslationTitle"; text: root.text("hover.pinned.translationTitle") }
                Glyph { objectName: "TranslationSpeak"; text: "🔊"; iconFile: "icons/speak.svg"; tooltip: root.text("hover.block.speakTooltip"); onClicked: root.speakClicked("translation") }
                Glyph { objectName: "TranslationSmaller"; text: "A-"; font.pixelSize: 11; onClicked: root.sizeClicked("text", -1) }
                Glyph { objectName: "TranslationLarger"; text: "A+"; font.pixelSize: 13; onClicked: root.sizeClicked("text", 1) }
                Glyph { objectName: "BackRetry"; text: "↻"; tooltip: root.text("hover.panel.refreshTooltip"); onClicked: root.retryClicked() }
            }
            Controls.ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                TextArea {
                    objectName: "Translation"
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 15
                    color: root.brush("ItemBrush")
                    background: null
                    onSelectionStartChanged: root.translationSelected()
                    onSelectionEndChanged: root.translationSelected()
                }
            }
            RowLayout {
                spacing: 6
                Title { objectName: "WordTitle"; text: root.text("hover.pinned.wordTranslationTitle") }
                Glyph { objectName: "WordSpeak"; text: "🔊"; iconFile: "icons/speak.svg"; tooltip: root.text("hover.block.speakTooltip"); onClicked: root.speakClicked("word") }
                Glyph {
                    objectName: "AutoPronounce"
                    text: "🔁"
                    iconFile: "icons/repeat.svg"
                    checkable: true
                    tooltip: root.text("hover.pinned.autoPronounceTooltip")
                    back: checked ? root.brush("SelectedBrush") : root.brush("HoverBrush")
                    onToggled: root.autoPronounceToggled(checked)
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "Word"
                Layout.fillWidth: true
                font.pixelSize: 14
                wrapMode: Text.Wrap
                color: root.brush("CaptionBrush")
                text: root.text("hover.pinned.selectWordHint")
            }
        }

        Button {
            objectName: "Replace"
            Layout.fillWidth: true
            text: root.text("hover.pinned.replace")
            onClicked: root.replaceClicked()
        }
        Text {
            textFormat: Text.PlainText
            objectName: "Status"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: root.brush("CaptionBrush")
        }
    }
}
