import QtQuick
import QtQuick.Layouts
import Pelkovox.Look

// The local language models card's list: one row per model with its ratings and size, its state
// and its button, then the catalogue's status line while there is one.
Column {
    id: list

    property Item view

    spacing: 2

    Repeater {
        model: list.view.languageModels.rows
        delegate: RowLayout {
            required property var modelData
            objectName: "LanguageModelRow"
            width: list.width
            spacing: 10
            Column {
                Layout.fillWidth: true
                Layout.topMargin: 6
                Layout.bottomMargin: 6
                spacing: 2
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: modelData.name
                    font.pixelSize: 13
                    color: list.view.brush("ItemBrush")
                    elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.PlainText
                    width: parent.width
                    text: modelData.detail
                    font.pixelSize: 11
                    color: list.view.brush("VersionBrush")
                    wrapMode: Text.Wrap
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "LanguageModelStatus"
                Layout.minimumWidth: 90
                Layout.alignment: Qt.AlignVCenter
                horizontalAlignment: Text.AlignRight
                text: modelData.status
                font.pixelSize: 12
                color: list.view.brush("ShortcutBrush")
            }
            Button {
                objectName: "LanguageModelButton"
                Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
                text: modelData.caption
                onClicked: list.view.controller.languageModelPressed(modelData.id)
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "LanguageModelsStatus"
        visible: list.view.languageModels.status !== ""
        text: list.view.languageModels.status
        font.pixelSize: 12
        color: list.view.brush("VersionBrush")
    }
}
