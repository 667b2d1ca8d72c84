import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The smart keyboard lesson: the page's setup, the practice field with its buttons, and what the
// last decision did. The lesson fills `view` on every repaint and hears the user through the signals.
Column {
    id: lesson
    objectName: "KeyboardLesson"
    property QtObject texts: null
    property var view: ({})
    signal edited(string text)
    signal action(string name)
    signal chosen(string what, string value)
    signal toggled(string what, bool on)
    signal draftEdited(string draft, string text)

    function t(key) { return texts ? texts.get(key) : key }
    readonly property string page: view.page ?? ""
    readonly property bool pairPage: page === "keyboardLayout" || page === "lastWord" || page === "keyboardUndo"

    spacing: 28

    component RemovableLine: RowLayout {
        id: removable
        property string text: ""
        property string removeText: ""
        signal removed()
        width: parent ? parent.width : 0
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: removable.text
            font.family: LessonKit.monospace
            font.pixelSize: 13
            color: LessonKit.brush("ItemBrush")
            wrapMode: Text.Wrap
        }
        Button {
            text: "−"
            leftPadding: 8
            rightPadding: 8
            Accessible.name: removable.removeText
            Controls.ToolTip.text: removable.removeText
            Controls.ToolTip.visible: hovered
            onClicked: removable.removed()
        }
    }

    component Draft: TextField {
        property string draft: ""
        font.pixelSize: 13
        onTextEdited: lesson.draftEdited(draft, text)
    }

    Step {
        width: lesson.width
        number: 1
        title: lesson.t("demo.keyboard.practice.prepare")
        Line {
            width: parent.width
            text: lesson.t("demo.keyboard.practice." + lesson.page + ".instruction")
        }
        Column {
            objectName: "SetupPanel"
            width: parent.width
            spacing: 12

            Hint {
                visible: lesson.pairPage
                text: lesson.t("demo.keyboard.practice.pair")
            }
            Segments {
                objectName: "PairSegments"
                visible: lesson.pairPage
                items: [{ id: "en-ru", label: lesson.t("autoKeyboard.pair.enRu") },
                        { id: "en-uk", label: lesson.t("autoKeyboard.pair.enUk") }]
                selected: lesson.view.pair ?? ""
                onChosen: (id) => lesson.chosen("pair", id)
            }

            CheckBox {
                objectName: "FixTypos"
                visible: lesson.page === "keyboardTypos"
                text: lesson.t("autoKeyboard.fixTypos")
                checked: lesson.view.fixTypos ?? true
                onToggled: lesson.toggled("fixTypos", checked)
            }

            RowLayout {
                visible: lesson.page === "transformations"
                spacing: 8
                Draft {
                    objectName: "TransformationSource"
                    draft: "source"
                    Layout.preferredWidth: 160
                    placeholderText: lesson.t("autoKeyboard.transformations.from")
                    text: lesson.view.sourceDraft ?? ""
                }
                Line { text: "→"; Layout.alignment: Qt.AlignVCenter }
                Draft {
                    objectName: "TransformationResult"
                    draft: "result"
                    Layout.preferredWidth: 220
                    placeholderText: lesson.t("autoKeyboard.transformations.to")
                    text: lesson.view.resultDraft ?? ""
                }
                Button {
                    objectName: "SaveTransformation"
                    text: lesson.t("autoKeyboard.abbreviations.save")
                    onClicked: lesson.action("saveTransformation")
                }
            }
            Repeater {
                model: lesson.page === "transformations" ? (lesson.view.transformations ?? []) : []
                RemovableLine {
                    required property var modelData
                    text: modelData.from + " → " + modelData.to
                    removeText: lesson.t("autoKeyboard.transformations.remove")
                    onRemoved: lesson.chosen("removeTransformation", modelData.from)
                }
            }

            Segments {
                objectName: "AbbreviationLanguages"
                visible: lesson.page === "abbreviations"
                items: [{ id: "en", label: lesson.t("autoKeyboard.abbreviations.language.en") },
                        { id: "ru", label: lesson.t("autoKeyboard.abbreviations.language.ru") },
                        { id: "uk", label: lesson.t("autoKeyboard.abbreviations.language.uk") }]
                selected: lesson.view.language ?? "en"
                onChosen: (id) => lesson.chosen("language", id)
            }
            RowLayout {
                visible: lesson.page === "abbreviations"
                spacing: 8
                Draft {
                    objectName: "AbbreviationDraft"
                    draft: "abbreviation"
                    Layout.preferredWidth: 160
                    placeholderText: lesson.t("autoKeyboard.abbreviations.placeholder")
                    text: lesson.view.abbreviationDraft ?? ""
                }
                Button {
                    objectName: "AddAbbreviation"
                    text: lesson.t("autoKeyboard.abbreviations.add")
                    onClicked: lesson.action("addAbbreviation")
                }
            }
            Row {
                visible: lesson.page === "abbreviations"
                spacing: 8
                Button {
                    objectName: "AbbreviationSample"
                    text: lesson.t("demo.keyboard.practice.abbreviationSample")
                    onClicked: lesson.action("abbreviationSample")
                }
                Button {
                    objectName: "RemoveAbbreviation"
                    text: lesson.t("autoKeyboard.exceptions.remove")
                    onClicked: lesson.action("removeAbbreviation")
                }
            }
            Text {
                textFormat: Text.PlainText
                visible: lesson.page === "abbreviations" && text !== ""
                width: parent.width
                text: lesson.view.addedAbbreviations ?? ""
                font.family: LessonKit.monospace
                font.pixelSize: 13
                color: LessonKit.brush("ItemBrush")
                wrapMode: Text.Wrap
            }

            Hint {
                visible: lesson.page === "exclusions"
                text: lesson.t("demo.keyboard.practice.app")
            }
            ComboBox {
                objectName: "AppPicker"
                visible: lesson.page === "exclusions"
                width: 220
                textRole: "label"
                valueRole: "app"
                model: [{ app: "code.exe", label: "Visual Studio Code" },
                        { app: "notepad.exe", label: lesson.t("demo.keyboard.practice.notes") }]
                currentIndex: (lesson.view.app ?? "") === "notepad.exe" ? 1 : 0
                onActivated: (index) => lesson.chosen("app", index === 1 ? "notepad.exe" : "code.exe")
            }
            CheckBox {
                objectName: "ExcludeApp"
                visible: lesson.page === "exclusions"
                text: lesson.t("demo.keyboard.practice.excludeApp")
                checked: lesson.view.appExcluded ?? false
                onToggled: lesson.toggled("appExcluded", checked)
            }
            RowLayout {
                visible: lesson.page === "exclusions"
                spacing: 8
                Draft {
                    objectName: "NeverWordDraft"
                    draft: "neverWord"
                    Layout.preferredWidth: 200
                    placeholderText: lesson.t("autoKeyboard.neverWords.placeholder")
                    text: lesson.view.neverWordDraft ?? ""
                }
                Button {
                    objectName: "AddNeverWord"
                    text: lesson.t("autoKeyboard.abbreviations.add")
                    onClicked: lesson.action("addNeverWord")
                }
            }
            Repeater {
                model: lesson.page === "exclusions" ? (lesson.view.neverWords ?? []) : []
                RemovableLine {
                    required property var modelData
                    text: modelData
                    removeText: lesson.t("autoKeyboard.exceptions.remove")
                    onRemoved: lesson.chosen("removeNeverWord", modelData)
                }
            }

            Hint {
                objectName: "Note"
                visible: text !== ""
                width: parent.width
                font.pixelSize: 13
                text: lesson.view.note ?? ""
            }
        }
    }

    Step {
        width: lesson.width
        number: 2
        title: lesson.t("demo.keyboard.practice.try")
        PracticeField {
            objectName: "PracticeField"
            width: parent.width
            height: 110
            accessibleName: lesson.t("demo.keyboard.practice.field")
            onEdited: (text) => lesson.edited(text)
        }
        RowLayout {
            width: parent.width
            Row {
                spacing: 8
                Button {
                    objectName: "ConvertButton"
                    visible: lesson.page === "lastWord"
                    text: lesson.t("demo.keyboard.practice.convert")
                    onClicked: lesson.action("convert")
                }
                Button {
                    objectName: "SpaceButton"
                    visible: lesson.page !== "lastWord"
                    text: lesson.t("demo.keyboard.practice.space")
                    onClicked: lesson.action("space")
                }
                Button {
                    objectName: "EnterButton"
                    visible: lesson.page !== "lastWord"
                    text: lesson.t("demo.keyboard.practice.enter")
                    onClicked: lesson.action("enter")
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "LoadButton"
                text: lesson.t("demo.keyboard.practice.load")
                onClicked: lesson.action("load")
            }
        }
        ShortcutRow {
            objectName: "ConvertShortcut"
            visible: lesson.page === "lastWord"
            width: parent.width
        }
    }

    Step {
        width: lesson.width
        number: 3
        title: lesson.t("demo.keyboard.practice.inspect")
        Hint {
            objectName: "Status"
            width: parent.width
            font.pixelSize: 13
            text: lesson.view.status ?? ""
        }
        SampleField {
            objectName: "BeforeSample"
            visible: lesson.view.showSamples ?? false
            width: parent.width
            label: lesson.t("demo.keyboard.practice.before")
            text: lesson.view.before ?? ""
        }
        SampleField {
            objectName: "AfterSample"
            visible: lesson.view.showSamples ?? false
            width: parent.width
            label: lesson.t("demo.keyboard.practice.after")
            text: lesson.view.after ?? ""
        }
        Button {
            objectName: "UndoButton"
            text: lesson.t("demo.keyboard.practice.undo")
            enabled: lesson.view.canUndo ?? false
            onClicked: lesson.action("undo")
        }
        ShortcutRow {
            objectName: "UndoShortcut"
            visible: lesson.page === "keyboardUndo"
            width: parent.width
        }
    }

    LessonFooter {
        width: lesson.width
        localText: lesson.t("demo.exercise.local")
        resetText: lesson.t("demo.exercise.reset")
        howItWorksTitle: lesson.t("settings.howItWorks")
        howItWorks: lesson.t("demo.keyboard.practice.explanation")
        onResetClicked: lesson.action("reset")
    }
}
