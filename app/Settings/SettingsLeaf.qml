import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// A block that holds no other blocks: heading, hint, marked text, explanation, tab strip, the
// dictation modes table, a labelled row, labelled rows, a term preset, a row of buttons, blocks
// one under another, controls at both ends of a line, a place for a card drawn elsewhere, or a
// control by itself. A hidden block takes no room.
Item {
    id: leaf

    property var block
    property Item view

    implicitHeight: loader.item && loader.item.visible ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: leaf.width
        sourceComponent: {
            switch (leaf.block.kind) {
            case "heading": return heading;
            case "hint": return hint;
            case "marked": return marked;
            case "explanation": return explanation;
            case "segmented": return segmented;
            case "modes": return modes;
            case "row": return row;
            case "labeledRows": return labeledRows;
            case "hosted": return hosted;
            case "presetRow": return presetRow;
            case "buttons": return buttons;
            case "stack": return stack;
            case "split": return split;
            case "selfUpdate": return selfUpdate;
            case "log": return log;
            case "termJudge": return termJudge;
            case "title": return title;
            case "modelUpdate": return modelUpdate;
            case "previewModes": return previewModes;
            case "languageModels": return languageModels;
            case "": return null;
            default: return control;
            }
        }
    }

    Component {
        id: heading
        Row {
            spacing: 5
            Text {
                textFormat: Text.PlainText
                objectName: "Heading"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, leaf.width - 30)
                leftPadding: 2
                topPadding: 6
                text: leaf.block.text
                font.pixelSize: 15
                font.weight: 600
                color: leaf.view.brush("HeadingBrush")
                wrapMode: Text.Wrap
            }
            HelpButton {
                visible: leaf.block.help !== undefined
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: 3
                text: leaf.block.help === undefined ? "" : leaf.block.help
                name: leaf.block.helpName === undefined ? "" : leaf.block.helpName
                view: leaf.view
            }
        }
    }

    Component {
        id: hint
        Text {
            textFormat: Text.PlainText
            objectName: "Hint"
            // Names a line the window sets in place.
            property string tag: leaf.block.tag === undefined ? "" : leaf.block.tag
            visible: text !== "" && leaf.view.flagged(leaf.block.shownBy, true)
            text: leaf.block.text
            font.pixelSize: 12
            color: leaf.view.brush("HintBrush")
            wrapMode: Text.Wrap
        }
    }

    Component {
        id: marked
        MarkedLine { runs: leaf.block.runs; view: leaf.view; font.pixelSize: leaf.block.size > 0 ? leaf.block.size : 12 }
    }

    Component {
        id: explanation
        Explanation { width: leaf.width; caption: leaf.block.caption; lines: leaf.block.lines; view: leaf.view }
    }

    Component {
        id: segmented
        Row {
            objectName: "Tabs"
            spacing: 4
            bottomPadding: 10
            Repeater {
                model: leaf.block.tabs
                SectionTab {
                    required property var modelData
                    objectName: "Tab_" + modelData.key
                    text: modelData.caption
                    checked: modelData.checked
                    onClicked: leaf.view.controller.act(modelData.action, modelData.key)
                }
            }
        }
    }

    Component {
        id: modes
        GridLayout {
            objectName: "ModesTable"
            columns: 3
            columnSpacing: 0
            rowSpacing: 0

            Item { Layout.fillWidth: true }
            Text { textFormat: Text.PlainText; text: leaf.block.plainTitle; font.pixelSize: 12; color: leaf.view.brush("HintBrush"); Layout.alignment: Qt.AlignHCenter; Layout.leftMargin: 12; Layout.bottomMargin: 4 }
            Text { textFormat: Text.PlainText; text: leaf.block.translatedTitle; font.pixelSize: 12; color: leaf.view.brush("HintBrush"); Layout.alignment: Qt.AlignHCenter; Layout.leftMargin: 12; Layout.bottomMargin: 4 }

            Text { textFormat: Text.PlainText; text: leaf.block.holdTitle; font.pixelSize: 14; color: leaf.view.brush("ItemBrush"); Layout.alignment: Qt.AlignVCenter }
            SettingsControl { block: leaf.block.cells[0]; view: leaf.view; Layout.leftMargin: 12; Layout.topMargin: 3; Layout.bottomMargin: 3 }
            SettingsControl { block: leaf.block.cells[1]; view: leaf.view; Layout.leftMargin: 12; Layout.topMargin: 3; Layout.bottomMargin: 3 }

            Explanation { caption: leaf.block.explanationCaption; lines: [leaf.block.holdExplanation]; view: leaf.view; Layout.columnSpan: 3; Layout.fillWidth: true; Layout.preferredWidth: 0 }
            Rectangle { Layout.columnSpan: 3; Layout.fillWidth: true; Layout.topMargin: 8; Layout.bottomMargin: 8; implicitHeight: 1; color: leaf.view.brush("HintBrush"); opacity: 0.25 }

            Text { textFormat: Text.PlainText; text: leaf.block.tapTitle; font.pixelSize: 14; color: leaf.view.brush("ItemBrush"); Layout.alignment: Qt.AlignVCenter }
            SettingsControl { block: leaf.block.cells[2]; view: leaf.view; Layout.leftMargin: 12; Layout.topMargin: 3; Layout.bottomMargin: 3 }
            SettingsControl { block: leaf.block.cells[3]; view: leaf.view; Layout.leftMargin: 12; Layout.topMargin: 3; Layout.bottomMargin: 3 }

            Explanation { caption: leaf.block.explanationCaption; lines: [leaf.block.modesExplanation]; view: leaf.view; Layout.columnSpan: 3; Layout.fillWidth: true; Layout.preferredWidth: 0 }
        }
    }

    Component {
        id: row
        RowLayout {
            objectName: "Row"
            spacing: 8
            // The label, with a quiet line under it when the block gives one.
            ColumnLayout {
                Layout.fillWidth: leaf.block.help === undefined
                Layout.alignment: Qt.AlignVCenter
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: leaf.block.label
                    font.pixelSize: leaf.block.mono === true ? 13 : 14
                    font.family: leaf.block.mono === true ? "Consolas" : Qt.application.font.family
                    color: leaf.view.brush("ItemBrush")
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "RowDetail"
                    visible: leaf.block.detail !== undefined
                    Layout.fillWidth: true
                    text: leaf.block.detail === undefined ? "" : leaf.block.detail
                    font.pixelSize: 12
                    color: leaf.view.brush("HintBrush")
                    wrapMode: Text.Wrap
                }
            }
            HelpButton {
                visible: leaf.block.help !== undefined
                Layout.alignment: Qt.AlignVCenter
                text: leaf.block.help === undefined ? "" : leaf.block.help
                name: leaf.block.helpName === undefined ? "" : leaf.block.helpName
                view: leaf.view
            }
            Item { visible: leaf.block.help !== undefined; Layout.fillWidth: true }
            SettingsControl { block: leaf.block.control; view: leaf.view; Layout.alignment: Qt.AlignVCenter | Qt.AlignRight }
        }
    }

    Component {
        id: labeledRows
        GridLayout {
            objectName: "LabeledRows"
            columns: 2
            columnSpacing: 0
            rowSpacing: 0
            Repeater {
                model: leaf.block.rows
                delegate: Text {
                    required property var modelData
                    Layout.row: index
                    required property int index
                    Layout.column: 0
                    Layout.alignment: Qt.AlignRight | Qt.AlignTop
                    rightPadding: 8
                    bottomPadding: 2
                    text: modelData.label
                    font.pixelSize: 12
                    color: leaf.view.brush("HintBrush")
                }
            }
            Repeater {
                model: leaf.block.rows
                delegate: MarkedLine {
                    required property var modelData
                    required property int index
                    Layout.row: index
                    Layout.column: 1
                    Layout.fillWidth: true
                    runs: modelData.text.runs
                    view: leaf.view
                }
            }
        }
    }

    Component {
        id: presetRow
        TermPresetRow { block: leaf.block; view: leaf.view }
    }

    Component {
        id: buttons
        Row {
            objectName: "Buttons"
            spacing: 8
            Repeater {
                model: leaf.block.buttons
                Button {
                    required property var modelData
                    objectName: "Button"
                    text: modelData.text
                    enabled: modelData.enabled
                    onClicked: leaf.view.controller.act(modelData.action, true)
                }
            }
        }
    }

    Component {
        id: stack
        Column {
            objectName: "Stack"
            spacing: 4
            Repeater {
                model: leaf.block.items
                // A leaf cannot name its own type: the inner leaves come from the file.
                Loader {
                    required property var modelData
                    width: leaf.width
                    Component.onCompleted: setSource("SettingsLeaf.qml", { block: modelData, view: leaf.view })
                }
            }
        }
    }

    Component {
        id: split
        RowLayout {
            objectName: "Split"
            visible: leaf.view.flagged(leaf.block.shownBy, true)
            spacing: 8
            Row {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: leaf.block.left
                    SettingsControl { required property var modelData; block: modelData; view: leaf.view; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            Row {
                spacing: 8
                Repeater {
                    model: leaf.block.right
                    SettingsControl { required property var modelData; block: modelData; view: leaf.view; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
    }

    Component {
        id: selfUpdate
        Column {
            spacing: 6
            RowLayout {
                width: leaf.width
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: leaf.block.label
                    font.pixelSize: 14
                    color: leaf.view.brush("ItemBrush")
                    wrapMode: Text.Wrap
                }
                Button {
                    objectName: "UpdateButton"
                    text: leaf.view.selfUpdate.caption
                    enabled: leaf.view.selfUpdate.enabled
                    onClicked: leaf.view.controller.act(leaf.block.action, true)
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "UpdateStatus"
                width: leaf.width
                visible: text !== ""
                text: leaf.view.selfUpdate.status
                font.pixelSize: 12
                color: leaf.view.brush("HintBrush")
                wrapMode: Text.Wrap
            }
        }
    }

    Component {
        id: previewModes
        Row {
            objectName: "PreviewModes"
            spacing: 4
            ToggleButton {
                id: holdButton
                objectName: "PreviewHold"
                text: leaf.block.hold
                font.pixelSize: 12
                leftPadding: 14
                rightPadding: 14
                topPadding: 4
                bottomPadding: 4
                checked: !leaf.block.secretaryOn
                onClicked: { checked = true; secretaryButton.checked = false; leaf.view.controller.act(leaf.block.modeAction, false) }
            }
            ToggleButton {
                id: secretaryButton
                objectName: "PreviewSecretary"
                text: leaf.block.secretary
                font.pixelSize: 12
                leftPadding: 14
                rightPadding: 14
                topPadding: 4
                bottomPadding: 4
                checked: leaf.block.secretaryOn
                onClicked: { checked = true; holdButton.checked = false; leaf.view.controller.act(leaf.block.modeAction, true) }
            }
            Item { width: 10; height: 1 }
            CheckBox {
                objectName: "PreviewTranslated"
                anchors.verticalCenter: parent.verticalCenter
                text: leaf.block.translated
                checked: leaf.block.translatedOn
                onToggled: leaf.view.controller.act(leaf.block.translatedAction, checked)
            }
        }
    }

    Component {
        id: title
        Text {
            textFormat: Text.PlainText
            objectName: "Title"
            text: leaf.block.text
            font.pixelSize: 13
            font.weight: 600
            color: leaf.view.brush("ItemBrush")
            wrapMode: Text.Wrap
        }
    }

    Component {
        id: modelUpdate
        Column {
            objectName: "ModelUpdate"
            visible: leaf.view.modelUpdate.visible && leaf.view.modelUpdate.offer
            spacing: 6
            RowLayout {
                width: leaf.width
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: leaf.block.label
                    font.pixelSize: 14
                    color: leaf.view.brush("ItemBrush")
                    wrapMode: Text.Wrap
                }
                Button {
                    objectName: "ModelUpdateButton"
                    text: leaf.block.caption
                    enabled: leaf.view.modelUpdate.enabled === true
                    onClicked: leaf.view.controller.act(leaf.block.action, true)
                }
            }
            Text {
                textFormat: Text.PlainText
                width: leaf.width
                text: leaf.view.modelUpdate.detail === undefined ? "" : leaf.view.modelUpdate.detail
                font.pixelSize: 12
                color: leaf.view.brush("HintBrush")
                wrapMode: Text.Wrap
            }
            // Two bars: one drawn bar switched between kinds would leave scene-graph nodes behind.
            ProgressBar {
                objectName: "ModelUpdateProgress"
                visible: leaf.view.modelUpdate.running === true && leaf.view.modelUpdate.extracting !== true
                width: leaf.width
                height: 4
                from: 0
                to: 1
                value: leaf.view.modelUpdate.fraction === undefined ? 0 : leaf.view.modelUpdate.fraction
            }
            ProgressBar {
                objectName: "ModelUpdateExtracting"
                visible: leaf.view.modelUpdate.running === true && leaf.view.modelUpdate.extracting === true
                width: leaf.width
                height: 4
                indeterminate: true
            }
            Text {
                textFormat: Text.PlainText
                width: leaf.width
                visible: text !== ""
                text: leaf.view.modelUpdate.failure === undefined ? "" : leaf.view.modelUpdate.failure
                font.pixelSize: 12
                color: leaf.view.brush("HintBrush")
                wrapMode: Text.Wrap
            }
        }
    }

    Component {
        id: termJudge
        Column {
            spacing: 6
            RowLayout {
                width: leaf.width
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: leaf.block.label
                    font.pixelSize: 14
                    color: leaf.view.brush("ItemBrush")
                    wrapMode: Text.Wrap
                }
                Button {
                    objectName: "TermJudgeButton"
                    visible: leaf.view.termJudge.buttonShown
                    text: leaf.view.termJudge.caption
                    onClicked: leaf.view.controller.act(leaf.block.action, true)
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "TermJudgeStatus"
                text: leaf.view.termJudge.status
                font.pixelSize: 12
                color: leaf.view.brush("ShortcutBrush")
            }
            // Determinate only: a bar that switched kinds would leave scene-graph nodes behind.
            ProgressBar {
                objectName: "TermJudgeProgress"
                visible: leaf.view.termJudge.downloading
                width: leaf.width
                height: 4
                from: 0
                to: 1
                value: leaf.view.termJudge.fraction
            }
        }
    }

    Component {
        id: languageModels
        LanguageModelsList { view: leaf.view }
    }

    Component {
        id: log
        Rectangle {
            objectName: "Log"
            readonly property bool glows: leaf.view.glowing === leaf.block.target
            implicitHeight: logColumn.implicitHeight + 24
            radius: 10
            color: leaf.view.brush("CardBrush")
            border.width: glows ? 2 : 0
            border.color: leaf.view.brush("SelectedBrush")
            onGlowsChanged: if (glows) leaf.view.bringIntoView(this)

            Column {
                id: logColumn
                x: 16
                y: 12
                width: parent.width - 32
                spacing: 8
                Text {
                    textFormat: Text.PlainText
                    objectName: "LogToggle"
                    text: (leaf.view.log.open ? "▾ " : "▸ ") + leaf.block.caption
                    font.pixelSize: 14
                    color: leaf.view.brush("ItemBrush")
                    TapHandler { onTapped: leaf.view.controller.act(leaf.block.open, true) }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
                ListView {
                    objectName: "LogLines"
                    visible: leaf.view.log.open
                    width: parent.width
                    height: visible ? 240 : 0
                    clip: true
                    model: leaf.view.logLines
                    delegate: Text {
                        required property string display
                        width: ListView.view.width
                        text: display
                        font.family: "Consolas"
                        font.pixelSize: 11
                        color: leaf.view.brush("ItemBrush")
                        elide: Text.ElideRight
                    }
                    onContentYChanged: if (contentY + height >= contentHeight - 40) leaf.view.controller.act(leaf.block.more, true)
                }
                Row {
                    visible: leaf.view.log.open
                    spacing: 8
                    Repeater {
                        model: leaf.block.buttons
                        Button {
                            required property var modelData
                            text: modelData.text
                            onClicked: leaf.view.controller.act(modelData.action, true)
                        }
                    }
                }
            }
        }
    }

    Component {
        id: control
        SettingsControl { block: leaf.block; view: leaf.view }
    }

    Component {
        id: hosted
        Item {
            id: host
            objectName: "Host_" + leaf.block.name
            readonly property Item card: children.length > 0 ? children[0] : null
            implicitHeight: card ? card.implicitHeight : 0
            onCardChanged: if (card) card.width = Qt.binding(() => host.width)
        }
    }
}
