import QtQuick

// The microphone's permission: its state, and the one thing to do about it when it is not granted.
Column {
    id: page
    property alias title: stepTitle.title
    // "granted", "needsRestart" or another state, which reads as denied.
    property string rowState: ""
    property alias statusText: status.text
    property alias actionText: action.text
    property alias note: noteText.text
    signal actionClicked()

    readonly property bool granted: rowState === "granted"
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
        StatusRow {
            id: status
            objectName: "PermissionRow"
            width: parent.width
            pathData: page.granted ? page.checkMark : page.warning
            iconColor: page.granted ? String(Kit.brand) : page.rowState === "needsRestart" ? Kit.brush("HintBrush") : Kit.brush("DangerBrush")
            textColor: page.granted ? Kit.brush("OkBrush") : Kit.brush("ItemBrush")
        }
    }
    Accent {
        id: action
        objectName: "PermissionAction"
        visible: !page.granted
        onClicked: page.actionClicked()
    }
    Footnote {
        id: noteText
        objectName: "CheckAgain"
        visible: text !== ""
        width: page.width
    }
}
