import QtQuick
import Pelkovox.Look

// The translated dictation lesson: prepare the sample model, choose the mode and the target in the
// HUD, "speak" a sample sentence and see its translation inserted.
Column {
    id: lesson
    objectName: "TranslationLesson"
    property QtObject texts: null
    property var view: ({})
    signal action(string name)
    signal chosen(string what, string value)

    function t(key) { return texts ? texts.get(key) : key }
    readonly property int preparation: view.preparation ?? 0
    readonly property int stage: view.stage ?? 0
    readonly property bool secretary: view.secretary ?? false

    spacing: 28

    Step {
        width: lesson.width
        number: 1
        title: lesson.t("demo.translation.practice.prepare")
        Hint {
            width: parent.width
            text: lesson.t("demo.translation.practice.preparationExample")
        }
        Row {
            spacing: 8
            Button {
                objectName: "PrepareButton"
                text: lesson.t("demo.translation.practice.prepareSample")
                enabled: lesson.preparation === 0
                onClicked: lesson.action("prepare")
            }
            ProgressBar {
                visible: lesson.preparation === 1
                width: 100
                from: 0
                to: 1
                value: 0.42
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                objectName: "CompleteButton"
                visible: lesson.preparation === 1
                text: lesson.t("demo.translation.practice.completePreparation")
                onClicked: lesson.action("complete")
            }
        }
        Line {
            objectName: "ReadyLine"
            visible: lesson.preparation === 2
            color: LessonKit.brush("OkBrush")
            text: "✓ " + lesson.t("demo.translation.practice.ready")
        }
    }
    Step {
        width: lesson.width
        number: 2
        title: lesson.t("demo.translation.practice.chooseAndStart")
        Column {
            width: parent.width
            spacing: 6
            Hint { text: lesson.t("demo.translation.practice.mode") }
            Segments {
                objectName: "ModeSegments"
                items: [{ id: "hold", label: lesson.t("settings.dictation.appearance.preview.hold") },
                        { id: "secretary", label: lesson.t("settings.dictation.appearance.preview.secretary") }]
                selected: lesson.secretary ? "secretary" : "hold"
                onChosen: (id) => lesson.chosen("mode", id)
            }
        }
        ShortcutRow {
            objectName: "HoldShortcut"
            visible: !lesson.secretary
            width: parent.width
        }
        ShortcutRow {
            objectName: "SecretaryShortcut"
            visible: lesson.secretary
            width: parent.width
        }
        Item {
            objectName: "StageSlot"
            width: parent.width
            height: 108
        }
        Line {
            objectName: "SelectedLanguage"
            width: parent.width
            text: lesson.view.selected ?? ""
        }
        Button {
            objectName: "StartButton"
            text: lesson.t("demo.translation.practice.start")
            enabled: lesson.view.canStart ?? false
            onClicked: lesson.action("start")
        }
    }
    Step {
        width: lesson.width
        number: 3
        title: lesson.t("demo.translation.practice.speakAndFinish")
        Column {
            width: parent.width
            spacing: 6
            Hint { text: lesson.t("demo.translation.practice.source") }
            ComboBox {
                objectName: "SentencePicker"
                width: 320
                model: lesson.view.sentences ?? []
                currentIndex: lesson.view.sentenceIndex ?? 0
                onActivated: (index) => lesson.chosen("sentence", textAt(index))
            }
        }
        Row {
            spacing: 8
            Button {
                objectName: "SpeakButton"
                text: lesson.t("demo.translation.practice.speak")
                enabled: lesson.stage === 1
                onClicked: lesson.action("speak")
            }
            Button {
                objectName: "FinishButton"
                text: lesson.t(lesson.secretary ? "demo.translation.practice.stop" : "demo.translation.practice.release")
                enabled: lesson.stage === 2
                onClicked: lesson.action("finish")
            }
        }
        Hint {
            width: parent.width
            font.pixelSize: 13
            text: lesson.t(lesson.secretary ? "demo.translation.practice.progressive" : "demo.translation.practice.onRelease")
        }
        Hint { text: lesson.t("demo.translation.practice.inserted") }
        PracticeField {
            objectName: "OutputField"
            width: parent.width
            height: 74
            readOnly: true
            activeFocusOnTab: false
            activeFocusOnPress: false
            accessibleName: lesson.t("demo.translation.practice.inserted")
            text: lesson.view.output ?? ""
        }
    }
    LessonFooter {
        width: lesson.width
        localText: lesson.t("demo.exercise.local")
        resetText: lesson.t("demo.exercise.reset")
        howItWorksTitle: lesson.t("settings.howItWorks")
        howItWorks: lesson.t("demo.translation.practice.dictationRule")
        onResetClicked: lesson.action("reset")
    }
}
