import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The questions about the user: one block of toggles per question, then skip and done. The
// chosen options come from the page's owner, which decides what a click changes.
Column {
    id: page
    property alias title: stepTitle.title
    property alias caption: captionText.text
    // [{key, title, hint, options: [{value, text}]}], in the core's order.
    property var questions: []
    // Question key to the options chosen.
    property var chosen: ({})
    property alias skipText: skip.text
    property alias doneText: done.text
    property bool doneEnabled: false
    property bool answering: false
    signal optionClicked(string key, string option, bool checked)
    signal skipClicked()
    signal doneClicked()

    spacing: 14

    StepTitle {
        id: stepTitle
        width: page.width
    }
    Line {
        id: captionText
        objectName: "Caption"
        width: page.width
    }
    Repeater {
        model: page.questions
        delegate: Column {
            id: block
            required property var modelData
            objectName: "Question_" + modelData.key
            width: page.width
            spacing: 4

            Text {
                textFormat: Text.PlainText
                width: block.width
                wrapMode: Text.Wrap
                text: block.modelData.title
                font.pixelSize: 14
                font.weight: 600
                color: Kit.brush("TitleBrush")
            }
            Footnote {
                width: block.width
                visible: text !== ""
                text: block.modelData.hint
            }
            Flow {
                width: block.width
                spacing: 6
                Repeater {
                    model: block.modelData.options
                    delegate: CheckBox {
                        required property var modelData
                        objectName: "Option_" + block.modelData.key + "_" + modelData.value
                        text: modelData.text
                        checked: (page.chosen[block.modelData.key] || []).indexOf(modelData.value) >= 0
                        // The owner decides, so a click leaves the box as the chosen options say.
                        nextCheckState: function() { return checkState }
                        onClicked: page.optionClicked(block.modelData.key, modelData.value, !checked)
                    }
                }
            }
        }
    }
    RowLayout {
        width: page.width
        spacing: 8
        Button {
            id: skip
            objectName: "Skip"
            enabled: !page.answering
            onClicked: page.skipClicked()
        }
        Item { Layout.fillWidth: true }
        Accent {
            id: done
            objectName: "Done"
            enabled: page.doneEnabled && !page.answering
            onClicked: page.doneClicked()
        }
    }
}
