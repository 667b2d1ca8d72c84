import QtQuick
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The HUD appearance lessons: the controls of the page's choices, the chips row and the animated
// HUD preview (both placed by the lesson), and the finer controls on the "hud" and
// "liveDictation" pages. The lesson keeps every control in line with its appearance.
Column {
    id: lesson
    objectName: "HudLesson"
    property QtObject texts: null
    // "hud", "liveDictation" or "indicators".
    property string visual: "hud"
    // [{ id, label }]
    property var presets: []
    property var drafts: []
    property var levels: []
    property real scaleFrom: 0.5
    property real scaleTo: 2
    property real scaleStep: 0.05
    signal chosen(string control, string id)
    signal toggled(string control, bool checked)
    signal moved(string control, real value)
    signal action(string name)

    function t(key) { return texts ? texts.get(key) : key }
    readonly property bool hud: visual === "hud"
    readonly property bool refines: visual === "hud" || visual === "liveDictation"

    spacing: 28

    component Labelled: Column {
        property string label: ""
        spacing: 6
        Hint {
            text: parent.label
        }
    }
    component LevelPicker: Labelled {
        id: picker
        property var levels: []
        signal picked(string id)
        ComboBox {
            objectName: "LevelStyle"
            width: Math.max(220, implicitWidth)
            model: picker.levels
            textRole: "label"
            valueRole: "id"
            onActivated: index => picker.picked(picker.levels[index].id)
        }
    }

    Step {
        width: lesson.width
        number: 1
        title: lesson.t("demo.hud.practice.change")
        Labelled {
            visible: lesson.hud
            label: lesson.t("settings.dictation.appearance.panel")
            Segments {
                objectName: "Presets"
                items: lesson.presets
                onChosen: id => lesson.chosen("preset", id)
            }
        }
        Labelled {
            visible: lesson.refines
            label: lesson.t("settings.dictation.appearance.draft")
            Segments {
                objectName: "DraftChoice"
                items: lesson.drafts
                onChosen: id => lesson.chosen("draft", id)
            }
        }
        LevelPicker {
            visible: !lesson.refines
            label: lesson.t("settings.dictation.appearance.levelStyle")
            levels: lesson.levels
            onPicked: id => lesson.chosen("level", id)
        }
        Labelled {
            visible: lesson.hud
            label: lesson.t("whatsNew.demo.width")
            Row {
                spacing: 8
                Slider {
                    objectName: "WidthSlider"
                    width: 260
                    from: 320
                    to: 650
                    anchors.verticalCenter: parent.verticalCenter
                    onMoved: lesson.moved("width", value)
                }
                Line {
                    objectName: "WidthLabel"
                    width: 44
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
    Step {
        width: lesson.width
        number: 2
        title: lesson.t("demo.hud.practice.compare")
        Column {
            width: parent.width
            spacing: 12
            Column {
                width: parent.width
                spacing: 4
                Item {
                    objectName: "ChipsSlot"
                    width: parent.width
                    height: 32
                }
                Item {
                    objectName: "PreviewSlot"
                    width: parent.width
                    height: 96
                }
            }
            Hint {
                width: parent.width
                text: lesson.t("settings.dictation.appearance.preview.hint")
            }
        }
    }
    Step {
        visible: lesson.refines
        width: lesson.width
        number: 3
        title: lesson.t("demo.hud.practice.refine")
        LevelPicker {
            label: lesson.t("settings.dictation.appearance.levelStyle")
            levels: lesson.levels
            onPicked: id => lesson.chosen("level", id)
        }
        Row {
            visible: lesson.hud
            spacing: 16
            CheckBox {
                objectName: "RecordingDotBox"
                text: lesson.t("settings.dictation.appearance.recordingDot")
                onToggled: lesson.toggled("recordingDot", checked)
            }
            CheckBox {
                objectName: "CloseButtonBox"
                text: lesson.t("settings.dictation.appearance.closeButton")
                onToggled: lesson.toggled("closeButton", checked)
            }
        }
        Labelled {
            visible: lesson.hud
            label: lesson.t("settings.dictation.appearance.scale")
            Row {
                spacing: 8
                Slider {
                    objectName: "ScaleSlider"
                    width: 260
                    from: lesson.scaleFrom
                    to: lesson.scaleTo
                    stepSize: lesson.scaleStep
                    snapMode: Controls.Slider.SnapAlways
                    anchors.verticalCenter: parent.verticalCenter
                    onMoved: lesson.moved("scale", value)
                }
                Line {
                    objectName: "ScaleLabel"
                    width: 44
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
    LessonFooter {
        width: lesson.width
        localText: lesson.t("demo.exercise.local")
        resetText: lesson.t("demo.exercise.reset")
        howItWorksTitle: lesson.t("settings.howItWorks")
        howItWorks: lesson.t(lesson.visual === "hud" ? "demo.page.hud.body"
                             : lesson.visual === "liveDictation" ? "demo.page.liveDictation.body" : "demo.page.indicators.body")
        onResetClicked: lesson.action("reset")
    }
}
