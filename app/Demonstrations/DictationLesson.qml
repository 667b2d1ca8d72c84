import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The hold and secretary lessons: the sample that plays the speech, the button that "records", the
// HUD stage and the text that would be inserted. The lesson fills `view` and places the stage.
Column {
    id: lesson
    objectName: "DictationLesson"
    property QtObject texts: null
    property var view: ({})
    signal pressed()
    signal released()
    signal clicked()
    signal action(string name)

    function t(key) { return texts ? texts.get(key) : key }
    readonly property bool secretary: view.secretary ?? false

    spacing: 28

    Step {
        width: lesson.width
        number: 1
        title: lesson.t("demo.dictation.practice.prepare")
        PracticeField {
            objectName: "SourceField"
            width: parent.width
            height: 60
            accessibleName: lesson.t("demo.dictation.practice.prepare")
            enabled: !(lesson.view.recording ?? false)
        }
        Hint {
            width: parent.width
            text: lesson.t("demo.dictation.practice.sampleOnly")
        }
    }
    Step {
        width: lesson.width
        number: 2
        title: lesson.t(lesson.secretary ? "demo.dictation.practice.tap" : "demo.dictation.practice.hold")
        ShortcutRow {
            objectName: "ShortcutRow"
            width: parent.width
        }
        Button {
            objectName: "ActionButton"
            width: Math.max(220, implicitWidth)
            text: lesson.view.actionText ?? ""
            onPressed: lesson.pressed()
            onReleased: lesson.released()
            onCanceled: lesson.released()
            onClicked: lesson.clicked()
        }
        Item {
            objectName: "StageSlot"
            width: parent.width
            height: 100
        }
    }
    Step {
        width: lesson.width
        number: 3
        title: lesson.t("demo.exercise.result")
        PracticeField {
            objectName: "ResultField"
            width: parent.width
            height: 75
            readOnly: true
            activeFocusOnTab: false
            activeFocusOnPress: false
            accessibleName: lesson.t("demo.exercise.result")
            text: lesson.view.result ?? ""
        }
        Hint {
            width: parent.width
            text: lesson.t(lesson.secretary ? "demo.dictation.practice.progressive" : "demo.dictation.practice.afterRelease")
        }
    }
    LessonFooter {
        width: lesson.width
        localText: lesson.t("demo.exercise.local")
        resetText: lesson.t("demo.exercise.reset")
        howItWorksTitle: lesson.t("settings.howItWorks")
        howItWorks: lesson.t(lesson.secretary ? "demo.mode.secretary.explanation" : "demo.mode.hold.explanation")
        onResetClicked: lesson.action("reset")
    }
}
