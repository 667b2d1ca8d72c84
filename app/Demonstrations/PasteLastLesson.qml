import QtQuick
import Pelkovox.Look

// The paste-last lesson: remember a text, then paste it into a second field with the button or
// the real paste-last combination while that field has the focus.
Column {
    id: lesson
    objectName: "PasteLastLesson"
    property QtObject texts: null
    property var view: ({})
    signal action(string name)
    signal sourceEdited(string text)
    signal targetFocusChanged(bool focused)

    function t(key) { return texts ? texts.get(key) : key }

    spacing: 28

    Step {
        width: lesson.width
        number: 1
        title: lesson.t("demo.paste.prepare")
        PracticeField {
            objectName: "SourceField"
            width: parent.width
            height: 65
            accessibleName: lesson.t("demo.paste.prepare")
            onEdited: (text) => lesson.sourceEdited(text)
        }
        Button {
            objectName: "RememberButton"
            text: lesson.t("demo.paste.remember")
            enabled: lesson.view.canRemember ?? false
            onClicked: lesson.action("remember")
        }
        Hint {
            visible: lesson.view.remembered !== undefined && lesson.view.remembered !== ""
            width: parent.width
            text: lesson.t("demo.paste.saved")
        }
        Line {
            objectName: "RememberedLine"
            visible: text !== ""
            width: parent.width
            text: lesson.view.remembered ?? ""
        }
    }
    Step {
        width: lesson.width
        number: 2
        title: lesson.t("demo.paste.target")
        PracticeField {
            objectName: "TargetField"
            width: parent.width
            height: 95
            accessibleName: lesson.t("onboarding.tour.pasteLast.second")
            onActiveFocusChanged: lesson.targetFocusChanged(activeFocus)
        }
    }
    Step {
        width: lesson.width
        number: 3
        title: lesson.t("demo.paste.use")
        ShortcutRow {
            objectName: "ShortcutRow"
            width: parent.width
        }
        Button {
            objectName: "PasteButton"
            text: lesson.t("menu.pasteLast")
            enabled: lesson.view.remembered !== undefined && lesson.view.remembered !== ""
            onClicked: lesson.action("paste")
        }
        Hint {
            objectName: "Status"
            width: parent.width
            font.pixelSize: 13
            text: lesson.t((lesson.view.insertions ?? 0) > 0 ? "demo.paste.inserted" : "demo.paste.empty")
        }
    }
    LessonFooter {
        width: lesson.width
        localText: lesson.t("demo.exercise.local")
        resetText: lesson.t("demo.exercise.reset")
        howItWorksTitle: lesson.t("settings.howItWorks")
        howItWorks: lesson.t("demo.page.pasteLast.body")
        onResetClicked: lesson.action("reset")
    }
}
