import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The terms lesson: pick or make a practice preset, edit its terms, and apply them to a phrase.
Column {
    id: lesson
    objectName: "TermsLesson"
    property QtObject texts: null
    property var view: ({})
    signal action(string name)
    signal chosen(string what, string value)
    signal toggled(bool on)

    function t(key) { return texts ? texts.get(key) : key }
    readonly property bool editable: view.editable ?? false

    spacing: 28

    Step {
        width: lesson.width
        number: 1
        title: lesson.t("demo.terms.choose")
        Row {
            spacing: 8
            ComboBox {
                objectName: "PresetPicker"
                width: 200
                textRole: "name"
                valueRole: "id"
                model: lesson.view.presets ?? []
                currentIndex: lesson.view.selectedIndex ?? -1
                onActivated: (index) => lesson.chosen("preset", valueAt(index))
            }
            Button {
                objectName: "CopyButton"
                text: lesson.t("settings.terms.copy")
                onClicked: lesson.action("copy")
            }
            Button {
                objectName: "CreateButton"
                text: lesson.t("settings.terms.create")
                onClicked: lesson.action("create")
            }
        }
    }
    Step {
        width: lesson.width
        number: 2
        title: lesson.t("demo.terms.edit")
        TextField {
            objectName: "NameBox"
            visible: lesson.editable
            width: 260
            font.pixelSize: 13
            placeholderText: lesson.t("settings.terms.namePlaceholder")
            text: lesson.view.name ?? ""
            onEditingFinished: lesson.chosen("rename", text)
        }
        Button {
            objectName: "AddExampleButton"
            visible: lesson.editable
            text: lesson.t("demo.terms.addExample")
            onClicked: lesson.action("addExample")
        }
        Hint {
            objectName: "BuiltInHint"
            visible: !lesson.editable
            width: parent.width
            text: lesson.t("settings.terms.builtInHint")
        }
        RowLayout {
            width: parent.width
            Hint { Layout.leftMargin: 8; Layout.fillWidth: true; Layout.preferredWidth: 1; text: lesson.t("settings.terms.columnHeard") }
            Hint { Layout.rightMargin: 8; Layout.fillWidth: true; Layout.preferredWidth: 1; text: lesson.t("settings.terms.columnText") }
        }
        Controls.ScrollView {
            width: parent.width
            height: Math.min(170, termList.implicitHeight)
            contentWidth: availableWidth
            Column {
                id: termList
                objectName: "TermList"
                width: parent.width
                spacing: 2
                Repeater {
                    model: lesson.view.terms ?? []
                    RowLayout {
                        required property var modelData
                        width: termList.width
                        Line {
                            Layout.leftMargin: 8
                            Layout.topMargin: 3
                            Layout.bottomMargin: 3
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: modelData.heard
                        }
                        Line {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            font.weight: 500
                            text: modelData.text
                        }
                        Button {
                            visible: lesson.editable
                            Layout.rightMargin: 8
                            text: "−"
                            font.pixelSize: 12
                            leftPadding: 8
                            rightPadding: 8
                            Accessible.name: lesson.t("settings.terms.removeTerm")
                            Controls.ToolTip.text: lesson.t("settings.terms.removeTerm")
                            Controls.ToolTip.visible: hovered
                            onClicked: lesson.chosen("removeTerm", modelData.text)
                        }
                    }
                }
            }
        }
        Line {
            objectName: "ErrorLine"
            visible: text !== ""
            width: parent.width
            color: LessonKit.brush("DangerBrush")
            text: lesson.view.error ?? ""
        }
    }
    Step {
        width: lesson.width
        number: 3
        title: lesson.t("demo.terms.try")
        RowLayout {
            width: parent.width
            spacing: 12
            Column {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 5
                Hint { text: lesson.t("demo.terms.phrase") }
                PracticeField {
                    objectName: "PhraseField"
                    width: parent.width
                    height: 55
                    accessibleName: lesson.t("demo.terms.phrase")
                    onEdited: lesson.action("phraseEdited")
                }
            }
            Column {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                spacing: 5
                Hint { text: lesson.t("demo.exercise.result") }
                Rectangle {
                    width: parent.width
                    radius: 8
                    color: "#26000000"
                    implicitHeight: Math.max(55, resultText.implicitHeight + 12)
                    Text {
                        textFormat: Text.PlainText
                        id: resultText
                        objectName: "ResultText"
                        x: 8
                        y: 6
                        width: parent.width - 16
                        font.pixelSize: 13
                        color: LessonKit.brush("ItemBrush")
                        wrapMode: Text.Wrap
                        text: lesson.view.result ?? ""
                    }
                }
            }
        }
        RowLayout {
            width: parent.width
            CheckBox {
                objectName: "EnabledBox"
                Layout.fillWidth: true
                text: lesson.t("demo.terms.enabled")
                checked: lesson.view.enabled ?? true
                onToggled: lesson.toggled(checked)
            }
            Button {
                objectName: "ApplyButton"
                text: lesson.t("demo.terms.apply")
                onClicked: lesson.action("apply")
            }
        }
    }
    LessonFooter {
        width: lesson.width
        localText: lesson.t("demo.exercise.local")
        resetText: lesson.t("demo.exercise.reset")
        howItWorksTitle: lesson.t("settings.howItWorks")
        howItWorks: lesson.t("demo.terms.rule")
        onResetClicked: lesson.action("reset")
    }
}
