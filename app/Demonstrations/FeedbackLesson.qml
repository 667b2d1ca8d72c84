import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// A practice copy of a feedback form: fill it in or let a sample fill it, send, and see the
// report's fields as they would be sent. Nothing leaves the machine.
Column {
    id: lesson
    objectName: "FeedbackLesson"
    property QtObject texts: null
    property var view: ({})
    signal action(string name)
    signal consentToggled(bool on)
    signal fieldsEdited(string description, string expected, string email)

    function t(key) { return texts ? texts.get(key) : key }
    readonly property string kind: view.kind ?? ""
    readonly property bool dictation: kind === "feedbackDictation"
    readonly property var preview: view.preview ?? null
    function edited() { lesson.fieldsEdited(description.text, expected.text, email.text) }

    spacing: 28

    // Every box of the form, one line or several, on the same faint grey field.
    component FieldBackground: Rectangle {
        radius: 6
        color: "#1AFFFFFF"
        border.width: 1
        border.color: LessonKit.brush("SeparatorBrush")
    }
    component Box: TextArea {
        width: parent.width
        wrapMode: TextEdit.Wrap
        font.pixelSize: 13
        color: LessonKit.brush("ItemBrush")
        background: FieldBackground {}
    }

    Step {
        width: lesson.width
        number: 1
        title: lesson.t("demo.feedback.practice.prepare")
        Hint {
            width: parent.width
            text: lesson.t("demo.feedback.practice.localPreview")
        }
        CheckBox {
            objectName: "ConsentBox"
            visible: lesson.view.needsConsent ?? false
            width: parent.width
            text: lesson.t("reportConsent.toggle")
            checked: lesson.view.consent ?? false
            onToggled: lesson.consentToggled(checked)
        }
        Button {
            objectName: "FillSampleButton"
            text: lesson.t("demo.feedback.practice.fillSample")
            onClicked: lesson.action("fillSample")
        }
    }
    Step {
        width: lesson.width
        number: 2
        title: lesson.t("demo.feedback.practice.edit")
        Column {
            objectName: "Form"
            width: parent.width
            spacing: 8
            enabled: lesson.view.formEnabled ?? false
            Hint { visible: lesson.dictation; width: parent.width; text: lesson.t("demo.example.audio") }
            Hint { visible: lesson.dictation; text: lesson.t("bugReport.recognized") }
            Box {
                id: recognized
                objectName: "RecognizedBox"
                visible: lesson.dictation
                readOnly: true
            }
            Hint { visible: lesson.dictation; text: lesson.t("bugReport.recognizedExpected") }
            Box {
                id: expected
                objectName: "ExpectedBox"
                visible: lesson.dictation
                onTextChanged: lesson.edited()
            }
            Hint { visible: lesson.dictation; text: lesson.t("bugReport.email") }
            TextField {
                id: email
                objectName: "EmailBox"
                visible: lesson.dictation
                width: parent.width
                font.pixelSize: 13
                placeholderText: lesson.t("bugReport.emailPlaceholder")
                background: FieldBackground { implicitWidth: 200 }
                onTextChanged: lesson.edited()
            }
            Hint {
                text: lesson.t(lesson.dictation ? "bugReport.problem"
                               : lesson.kind === "feedbackKeyboard" ? "keyboardReport.placeholder" : "featureRequest.placeholder")
            }
            Box {
                id: description
                objectName: "DescriptionBox"
                height: Math.max(90, implicitHeight)
                onTextChanged: lesson.edited()
            }
            Button {
                objectName: "SendButton"
                text: lesson.t("bugReport.send")
                onClicked: lesson.action("send")
            }
        }
    }
    Step {
        objectName: "ReviewStep"
        visible: lesson.preview !== null
        width: lesson.width
        number: 3
        title: lesson.t("demo.feedback.practice.review")
        SampleField {
            visible: lesson.preview !== null && lesson.preview.recognized !== undefined && lesson.preview.expected !== undefined
            width: parent.width
            label: lesson.t("bugReport.recognized")
            text: lesson.preview ? (lesson.preview.recognized ?? "") : ""
        }
        SampleField {
            visible: lesson.preview !== null && lesson.preview.recognized !== undefined && lesson.preview.expected !== undefined
            width: parent.width
            label: lesson.t("bugReport.recognizedExpected")
            text: lesson.preview ? (lesson.preview.expected ?? "") : ""
        }
        SampleField {
            objectName: "ProblemSample"
            width: parent.width
            label: lesson.t("bugReport.problem")
            text: lesson.preview ? (lesson.preview.description ?? "") : ""
        }
        Line {
            visible: lesson.preview !== null && lesson.preview.email !== undefined
            width: parent.width
            text: lesson.preview ? (lesson.preview.email ?? "") : ""
        }
        Hint {
            width: parent.width
            text: lesson.t("demo.example.noDelivery")
        }
    }
    Line {
        objectName: "ErrorLine"
        visible: text !== ""
        width: lesson.width
        color: LessonKit.brush("DangerBrush")
        text: lesson.view.error ?? ""
    }
    LessonFooter {
        width: lesson.width
        localText: lesson.t("demo.exercise.local")
        resetText: lesson.t("demo.exercise.reset")
        howItWorksTitle: lesson.t("settings.howItWorks")
        howItWorks: lesson.t(lesson.dictation ? "demo.page.feedbackDictation.body"
                             : lesson.kind === "feedbackKeyboard" ? "demo.page.feedbackKeyboard.body" : "demo.page.feedbackIdea.body")
        onResetClicked: lesson.action("reset")
    }
}
