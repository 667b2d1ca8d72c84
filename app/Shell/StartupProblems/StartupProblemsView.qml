import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

// The start-up problems window's content: a heading, one card per problem with its fix button,
// and a footer with the silencing check box, "check again" and "close". The C++ window gives the
// texts, the cards and the brushes, and hears the clicks through the signals.
Item {
    id: root
    objectName: "Root"

    property string heading
    // [{title, description, action, hotkeys: [{title, reason, caps: [text]}]}]
    property var cards: []
    property bool canOpenSettings: false
    property string suppressText
    property bool suppressChecked: false
    property bool suppressEnabled: false
    property string checkAgainText
    property string closeText
    // Brushes by resource key: ContentBrush, CardBrush, HeadingBrush, TitleBrush, ItemBrush, CaptionBrush.
    property var brushes: ({})

    signal openSettingsClicked(int index)
    signal suppressClicked(bool checked)
    signal checkAgainClicked()
    signal closeClicked()

    function focusCheckAgain() { checkAgain.forceActiveFocus() }

    implicitWidth: 680
    implicitHeight: content.implicitHeight + 36

    Rectangle {
        anchors.fill: parent
        color: root.brushes.ContentBrush ?? "#808080"
    }

    ColumnLayout {
        id: content
        x: 24
        y: 18
        width: root.width - 48
        spacing: 14

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: root.heading
            font.pixelSize: 21
            font.weight: 700
            color: root.brushes.HeadingBrush ?? "#808080"
            wrapMode: Text.Wrap
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(cardStack.implicitHeight, 430)
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
            contentWidth: availableWidth

            Column {
                id: cardStack
                objectName: "Cards"
                width: parent.width
                spacing: 10

                Repeater {
                    model: root.cards

                    Rectangle {
                        id: card
                        required property var modelData
                        required property int index
                        width: cardStack.width
                        height: cardColumn.implicitHeight + 22
                        radius: 8
                        color: root.brushes.CardBrush ?? "#808080"

                        Column {
                            id: cardColumn
                            x: 14
                            y: 11
                            width: card.width - 28
                            spacing: 7

                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: card.modelData.title
                                font.pixelSize: 15
                                font.weight: 600
                                color: root.brushes.TitleBrush ?? "#808080"
                                wrapMode: Text.Wrap
                            }
                            Text {
                                textFormat: Text.PlainText
                                width: parent.width
                                text: card.modelData.description
                                font.pixelSize: 13
                                font.weight: 400
                                color: root.brushes.ItemBrush ?? "#808080"
                                wrapMode: Text.Wrap
                            }
                            Repeater {
                                model: card.modelData.hotkeys

                                RowLayout {
                                    id: hotkeyRow
                                    required property var modelData
                                    width: cardColumn.width
                                    spacing: 10

                                    Column {
                                        Layout.fillWidth: true
                                        Text {
                                            textFormat: Text.PlainText
                                            width: parent.width
                                            text: hotkeyRow.modelData.title
                                            font.pixelSize: 13
                                            font.weight: 600
                                            color: root.brushes.TitleBrush ?? "#808080"
                                            wrapMode: Text.Wrap
                                        }
                                        Text {
                                            textFormat: Text.PlainText
                                            width: parent.width
                                            text: hotkeyRow.modelData.reason
                                            font.pixelSize: 12
                                            font.weight: 400
                                            color: root.brushes.CaptionBrush ?? "#808080"
                                            wrapMode: Text.Wrap
                                        }
                                    }
                                    Row {
                                        spacing: 4
                                        Repeater {
                                            model: hotkeyRow.modelData.caps
                                            Rectangle {
                                                required property string modelData
                                                width: capText.implicitWidth + 12
                                                height: capText.implicitHeight + 6
                                                radius: 4
                                                color: "transparent"
                                                border.color: root.brushes.CaptionBrush ?? "#808080"
                                                Text {
                                                    textFormat: Text.PlainText
                                                    id: capText
                                                    anchors.centerIn: parent
                                                    text: parent.modelData
                                                    font.pixelSize: 12
                                                    color: root.brushes.ItemBrush ?? "#808080"
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                            Button {
                                objectName: "OpenSettings" + card.index
                                text: card.modelData.action
                                visible: text !== ""
                                enabled: root.canOpenSettings
                                // Set off from the card in the window's own colour.
                                palette.button: root.brushes.ContentBrush ?? "#808080"
                                palette.buttonText: root.brushes.ItemBrush ?? "#808080"
                                onClicked: root.openSettingsClicked(card.index)
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            CheckBox {
                id: suppress
                objectName: "Suppress"
                Layout.fillWidth: true
                text: root.suppressText
                checked: root.suppressChecked
                enabled: root.suppressEnabled
                palette.windowText: root.brushes.ItemBrush ?? "#808080"
                palette.base: root.brushes.CardBrush ?? "#808080"
                palette.text: root.brushes.ItemBrush ?? "#808080"
                onClicked: root.suppressClicked(checked)
            }
            Button {
                id: checkAgain
                objectName: "CheckAgain"
                text: root.checkAgainText
                highlighted: true
                onClicked: root.checkAgainClicked()
                Keys.onReturnPressed: root.checkAgainClicked()
            }
            Button {
                objectName: "Close"
                text: root.closeText
                palette.button: root.brushes.CardBrush ?? "#808080"
                palette.buttonText: root.brushes.ItemBrush ?? "#808080"
                onClicked: root.closeClicked()
            }
        }
    }

    Keys.onEscapePressed: root.closeClicked()
}
