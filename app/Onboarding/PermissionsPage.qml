import QtQuick

// The microphone's permission: what it is for, its state, and the one thing to do about it when it
// is not granted.
Column {
    id: page
    property alias title: stepTitle.title
    property alias label: labelText.text
    property alias reason: reasonText.text
    // "granted", "needsRestart", "denied" or another state, which has no status row.
    property string rowState: ""
    property alias statusText: status.text
    property alias actionText: action.text
    property alias note: noteText.text
    signal actionClicked()

    readonly property bool granted: rowState === "granted"
    readonly property bool restart: rowState === "needsRestart"
    readonly property string checkMark: "M 3,8.5 L 6.5,12 L 13,4.5"
    readonly property string warning: "M 8,2 L 14.5,13.5 L 1.5,13.5 Z M 8,6.5 L 8,9.5 M 8,11.6 L 8,11.7"

    spacing: 14

    StepTitle {
        id: stepTitle
        width: page.width
    }
    Card {
        width: page.width
        accented: page.granted
        Column {
            width: parent.width
            spacing: 12
            Column {
                width: parent.width
                spacing: 2
                Text {
                    id: labelText
                    objectName: "MicrophoneLabel"
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: 600
                    color: Kit.brush("TitleBrush")
                }
                Text {
                    id: reasonText
                    objectName: "MicrophoneReason"
                    textFormat: Text.PlainText
                    width: parent.width
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: Kit.brush("CaptionBrush")
                }
            }
            StatusRow {
                id: status
                objectName: "PermissionRow"
                visible: text !== ""
                width: parent.width
                pathData: page.granted ? page.checkMark : page.warning
                iconColor: page.granted ? String(Kit.brand) : page.restart ? Kit.brush("PaidBrush") : Kit.brush("DangerBrush")
                textColor: page.granted ? Kit.brush("OkBrush") : page.restart ? Kit.brush("ItemBrush") : Kit.brush("DangerBrush")
            }
            Accent {
                id: action
                objectName: "PermissionAction"
                visible: !page.granted
                onClicked: page.actionClicked()
            }
        }
    }
    Footnote {
        id: noteText
        objectName: "CheckAgain"
        visible: text !== ""
        width: page.width
    }
}
