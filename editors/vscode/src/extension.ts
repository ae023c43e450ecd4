// Starts zorvel-check --lsp for the scenario files of a game folder: the checker's findings, labels
// and command words in the editor. The files are Shift-JIS on disk; the editor decodes them (the
// language's files.encoding), so the server sees and answers in the editor's own text.
import * as vscode from "vscode";
import { LanguageClient, LanguageClientOptions, ServerOptions } from "vscode-languageclient/node";

let client: LanguageClient | undefined;

export async function activate(context: vscode.ExtensionContext): Promise<void> {
  const checker = vscode.workspace.getConfiguration("zorvel").get<string>("checkerPath", "zorvel-check");
  const serverOptions: ServerOptions = { command: checker, args: ["--lsp"] };
  const clientOptions: LanguageClientOptions = {
    documentSelector: [{ scheme: "file", language: "zorvel-scenario" }],
    synchronize: { fileEvents: vscode.workspace.createFileSystemWatcher("**/[0-9]*.txt") },
  };
  client = new LanguageClient("zorvel-scenario", "Zorvel scenario", serverOptions, clientOptions);
  context.subscriptions.push(client);
  try {
    await client.start();
  } catch (e) {
    vscode.window.showErrorMessage(`Zorvel: cannot start ${checker} --lsp (${e}); set zorvel.checkerPath.`);
  }
}

export async function deactivate(): Promise<void> {
  if (client) await client.stop();
}
