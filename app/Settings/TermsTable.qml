import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// The terms of the open preset: the written form, the heard variants and whether they are replaced
// everywhere. An editable table adds a row with "+", removes one with "−" and tells the window of
// every row whose values changed when one of its fields lets go.
Column {
    id: terms

    property var table
    property Item view

    topPadding: 4
    bottomPadding: 8
    spacing: 6

    GridLayout {
        objectName: "TermsHeader"
        width: terms.width
        columns: 4
        columnSpacing: 0

        Text { textFormat: Text.PlainText; Layout.fillWidth: true; Layout.preferredWidth: 1; text: terms.table.columnText; font.pixelSize: 12; color: terms.view.brush("HintBrush") }
        Text { textFormat: Text.PlainText; Layout.fillWidth: true; Layout.preferredWidth: 1; text: terms.table.columnHeard; font.pixelSize: 12; color: terms.view.brush("HintBrush") }
        Text {
            textFormat: Text.PlainText
            Layout.rightMargin: 8
            text: terms.table.columnUnconditional
            font.pixelSize: 12
            color: terms.view.brush("HintBrush")
            Controls.ToolTip.text: terms.table.unconditionalHint
            Controls.ToolTip.visible: headerPointer.hovered
            HoverHandler { id: headerPointer }
        }
        Button {
            objectName: "AddTerm"
            visible: terms.table.editable
            Layout.preferredWidth: 30
            leftPadding: 0
            rightPadding: 0
            text: "+"
            Controls.ToolTip.text: terms.table.addHint === undefined ? "" : terms.table.addHint
            Controls.ToolTip.visible: hovered
            onClicked: terms.view.controller.act(terms.table.add, true)
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "BuiltInHint"
        visible: terms.table.builtInHint !== ""
        width: terms.width
        text: terms.table.builtInHint
        font.pixelSize: 12
        color: terms.view.brush("HintBrush")
        wrapMode: Text.Wrap
    }

    Repeater {
        model: terms.table.rows

        GridLayout {
            id: term
            required property var modelData
            required property int index
            objectName: "Term_" + index
            width: terms.width
            columns: 4
            columnSpacing: 0

            function changed() {
                if (written.text === modelData.text && heard.text === modelData.heard && always.checked === modelData.unconditional) return;
                terms.view.controller.act(terms.table.edit, { index: index, text: written.text, heard: heard.text, unconditional: always.checked });
            }

            TextField {
                id: written
                objectName: "TermText"
                visible: terms.table.editable
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.rightMargin: 8
                text: term.modelData.text
                font.pixelSize: 13
                color: terms.view.brush("ItemBrush")
                background: Rectangle { radius: Look.radii.RowRadius; color: terms.view.brush("HoverBrush") }
                onActiveFocusChanged: if (!activeFocus) term.changed()
            }
            TextField {
                id: heard
                objectName: "TermHeard"
                visible: terms.table.editable
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.rightMargin: 8
                text: term.modelData.heard
                font.pixelSize: 13
                color: terms.view.brush("ItemBrush")
                background: Rectangle { radius: Look.radii.RowRadius; color: terms.view.brush("HoverBrush") }
                onActiveFocusChanged: if (!activeFocus) term.changed()
            }
            Text {
                textFormat: Text.PlainText
                visible: !terms.table.editable
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.rightMargin: 8
                text: term.modelData.text
                font.pixelSize: 13
                color: terms.view.brush("ItemBrush")
                wrapMode: Text.Wrap
            }
            Text {
                textFormat: Text.PlainText
                visible: !terms.table.editable
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.rightMargin: 8
                text: term.modelData.heard
                font.pixelSize: 13
                color: terms.view.brush("HintBrush")
                wrapMode: Text.Wrap
            }
            CheckBox {
                id: always
                objectName: "TermUnconditional"
                Layout.alignment: Qt.AlignVCenter
                Layout.rightMargin: 8
                enabled: terms.table.editable
                checked: term.modelData.unconditional
                Accessible.name: terms.table.columnUnconditional
                Controls.ToolTip.text: terms.table.unconditionalHint
                Controls.ToolTip.visible: hovered
                onToggled: term.changed()
            }
            Button {
                objectName: "RemoveTerm"
                visible: terms.table.editable
                Layout.preferredWidth: 30
                leftPadding: 0
                rightPadding: 0
                text: "\u2212"
                Controls.ToolTip.text: terms.table.removeHint === undefined ? "" : terms.table.removeHint
                Controls.ToolTip.visible: hovered
                onClicked: terms.view.controller.act(terms.table.remove, term.index)
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "TermsEmpty"
        visible: terms.table.emptyHint !== ""
        text: terms.table.emptyHint
        font.pixelSize: 12
        color: terms.view.brush("HintBrush")
    }
}
