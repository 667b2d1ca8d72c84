import QtQuick
import QtQuick.Controls.Basic as Controls
import QtQuick.Layouts
import Pelkovox.Look

// One page of the tour: where it stands, the page's title, its blocks (lines, practice fields, a
// sample sentence, a button) and the buttons that move through the tour.
Column {
    id: page
    property alias counter: counterText.text
    property alias headline: headlineText.text
    // [{kind: "line" | "field" | "smartField" | "sample" | "button" | "player", text, height}]
    property var blocks: []
    // The meeting sample's row: its button's text and how far it has played, 0 to 1.
    property string sampleText
    property real sampleProgress: 0
    property alias skipAllText: skipAll.text
    property alias skipText: skip.text
    property alias nextText: next.text
    signal skipAllClicked()
    signal skipClicked()
    signal nextClicked()
    signal blockButtonClicked()
    signal sampleClicked()

    spacing: 14

    Line {
        id: counterText
        objectName: "Counter"
        width: page.width
        color: Kit.brush("HintBrush")
    }
    Text {
        textFormat: Text.PlainText
        id: headlineText
        objectName: "Headline"
        width: page.width
        wrapMode: Text.Wrap
        font.pixelSize: 21
        font.weight: 600
        color: Kit.brush("TitleBrush")
    }
    Column {
        id: body
        objectName: "TourBody"
        width: page.width
        spacing: 14

        Repeater {
            model: page.blocks
            delegate: Loader {
                required property var modelData
                width: body.width
                sourceComponent: modelData.kind === "line" ? lineBlock
                                 : modelData.kind === "sample" ? sampleBlock
                                 : modelData.kind === "button" ? buttonBlock
                                 : modelData.kind === "player" ? playerBlock : fieldBlock
                onLoaded: item.block = modelData
            }
        }
    }
    RowLayout {
        width: page.width
        spacing: 0
        Button {
            id: skipAll
            objectName: "SkipAll"
            onClicked: page.skipAllClicked()
        }
        Item { Layout.fillWidth: true }
        Button {
            id: skip
            objectName: "Skip"
            onClicked: page.skipClicked()
        }
        Accent {
            id: next
            objectName: "Next"
            Layout.leftMargin: 8
            onClicked: page.nextClicked()
        }
    }

    Component {
        id: lineBlock
        Line {
            property var block: ({})
            objectName: "TourLine"
            text: block.text || ""
        }
    }
    Component {
        id: sampleBlock
        Rectangle {
            property var block: ({})
            implicitHeight: sampleText.implicitHeight + 28
            color: Qt.rgba(1, 1, 1, 14 / 255)
            radius: 6
            Line {
                id: sampleText
                x: 14
                y: 14
                width: parent.width - 28
                text: parent.block.text || ""
            }
        }
    }
    Component {
        id: buttonBlock
        Item {
            property var block: ({})
            implicitHeight: blockButton.implicitHeight
            Button {
                id: blockButton
                objectName: "TourButton"
                text: parent.block.text || ""
                onClicked: page.blockButtonClicked()
            }
        }
    }
    Component {
        id: playerBlock
        RowLayout {
            property var block: ({})
            spacing: 0
            Button {
                objectName: "SamplePlay"
                text: page.sampleText
                onClicked: page.sampleClicked()
            }
            Item { Layout.preferredWidth: 10 }
            ProgressBar {
                id: played
                objectName: "SampleProgress"
                Layout.fillWidth: true
                Layout.preferredHeight: 4
                Layout.alignment: Qt.AlignVCenter
                from: 0
                to: 1
                value: page.sampleProgress
                background: Rectangle { radius: 2; color: Kit.brush("SeparatorBrush") }
                contentItem: Item {
                    Rectangle {
                        width: played.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: Kit.brush("SelectedBrush")
                    }
                }
            }
        }
    }
    Component {
        id: fieldBlock
        Item {
            property var block: ({})
            implicitHeight: block.height || 80
            TextArea {
                id: field
                objectName: parent.block.kind === "smartField" ? "SmartPracticeField" : "PracticeField"
                width: Math.max(420, parent.width)
                height: parent.height
                wrapMode: TextEdit.Wrap
                font.pixelSize: 14
                color: Kit.brush("ItemBrush")
                background: Rectangle {
                    radius: 6
                    color: Kit.brush("ContentBrush")
                    border.width: 1
                    border.color: field.activeFocus ? Kit.brush("PanelBorderBrush") : Kit.brush("SeparatorBrush")
                }
            }
        }
    }
}
